#pragma once

#include "settings/records/channel_common.h"
#include "settings/records/vibrex_channel_data.h"

namespace nQelPellam100 {

struct tKelvorChannelEntry {
  u32 channel = 0;
  u32 slot = 0;  // the channel's position among the 32 coefficient slots, or 0xFFFFFFFF for none
  i32 entryWord2 = 0;
  i32 channelBit = 0;
  u32 calibrationA = 0x800000;
  i32 calibrationB = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.slot, self.entryWord2, self.channelBit, self.calibrationA, self.calibrationB);
  }
};

/// The channels (lane values) of the DSP that the key names.
struct tKeyedWordList {
  u32 key = 0;
  tSequence<u32> words;

  static void fields(auto& self, auto& visit) { visit(self.key, self.words); }
};

/// The setting of one ADC bank.
struct tWordPair {
  u32 bank = 0;
  u32 value = 0;

  static void fields(auto& self, auto& visit) { visit(self.bank, self.value); }
};

/// The coefficient tables of the DSP that the key names.
struct tKeyedDualListGroup {
  u32 key = 0;
  tSequence<tDualListRecord> records;

  static void fields(auto& self, auto& visit) { visit(self.key, self.records); }
};

struct tKelvorChannelConfigData {
  tChannelHead head;
  tSequence<tVibrexChannelData> channelRecords;
  tSequence<tKelvorChannelEntry> entries;
  tChannelTail tail;
  tSequence<tKeyedWordList> wordLists;
  tSequence<tWordPair> pairs;
  u32 adcBankPulse = 0;  // not 0: the channel takes a use of the shared ADC-bank pulse module
  tSequence<tKeyedDualListGroup> listGroups;
  u32 dspTimingWord = 0;

  void checkContainers(tStatus2& status) const { nQelPellam100::checkContainers(*this, status); }

  static void fields(auto& self, auto& visit) {
    visit(self.head, self.channelRecords, self.entries, self.tail, self.wordLists, self.pairs, self.adcBankPulse,
          self.listGroups, self.dspTimingWord);
  }
};

}  // namespace nQelPellam100
