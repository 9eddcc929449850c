#pragma once

#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// The task-manager words that begin the channel record of every resampling family.
struct tChannelHead {
  u32 channelMask = 0;
  u32 secondMask = 0;  // Kelvor: the DSP assignment
  i32 eventMode = 0;   // 1 or 2: selects the counted-event source
  u32 headWord3 = 0;
  i32 abortMaskMode = 5;  // 1 enables the abort mask
  u32 abortMask = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channelMask, self.secondMask, self.eventMode, self.headWord3, self.abortMaskMode, self.abortMask);
  }
};

struct tVibrexChannelEntry {
  u32 channel = 0;
  u32 firstValue = 0;
  u32 secondValue = 0;

  static void fields(auto& self, auto& visit) { visit(self.channel, self.firstValue, self.secondValue); }
};

/// The settings of one DSP synchronizer, with the register that takes each word.
struct tVibrexChannelData {
  u32 index = 0;      // of the synchronizer
  u64 longValue = 0;  // low half for 0x04; a high half that is not 0 sets bit 0 of 0x00
  u32 word0 = 0;      // whether 0x1C is used
  u32 word1 = 0;      // 0x08
  u32 word2 = 0;      // 0x1C, bits 31..16
  u32 word3 = 0;      // 0x0C
  u32 word4 = 0;      // 0x1C, bits 15..0
  u32 word5 = 0;      // 0x00, bits 28..8
  u32 word6 = 0;      // 0x00, bits 31..29
  tSequence<tVibrexChannelEntry> entries;
  u32 bypass = 0;
  u32 word8 = 0;            // 0x18, as a flag
  u64 secondLongValue = 0;  // for the two-register map of a single synchronizer

  static void fields(auto& self, auto& visit) {
    visit(self.index, self.longValue, self.word0, self.word1, self.word2, self.word3, self.word4, self.word5,
          self.word6, self.entries, self.bypass, self.word8, self.secondLongValue);
  }
};

using tDspSynchronizerRecord = tVibrexChannelData;

/// The two coefficient tables of one filter.
struct tDualListRecord {
  u32 slot = 0xFFFFFFFF;
  u32 delay = 0;
  u32 enable = 0;
  tSequence<u32> firstList;   // Kelvor and Morvik: table B; Orlan: list A
  tSequence<u32> secondList;  // Kelvor and Morvik: table A; Orlan: list B
  u32 count = 0;              // Orlan only
  u32 listWord4 = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.slot, self.delay, self.enable, self.firstList, self.secondList, self.count, self.listWord4);
  }
};

}  // namespace nQelPellam100
