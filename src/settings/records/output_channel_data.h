#pragma once

#include "settings/records/vibrex_channel_data.h"

namespace nQelPellam100 {

struct tFalunChannelEntry {
  u32 channel = 0;
  i32 entryWord1 = 1;  // two bits are programmed
  i32 switchA = 0;     // 0 or 1
  i32 mode = 2;        // 0, 1 or 2
  u32 entryWord4 = 0;
  u32 wordQ = 0x400000;
  i32 wordP = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.entryWord1, self.switchA, self.mode, self.entryWord4, self.wordQ, self.wordP);
  }
};

struct tFalunChannelConfigData {
  tChannelHead head;
  tSequence<tVibrexChannelData> channelRecords;
  tSequence<tFalunChannelEntry> entries;

  static void fields(auto& self, auto& visit) { visit(self.head, self.channelRecords, self.entries); }
};

/// Output channel c of the 8676, with the analog-interface register that takes each word.
struct tPXIe_8676AOChannelEntry {
  u32 channel = 0;
  i32 entryWord1 = 0;  // 0x18 + 4c, bits 1..0
  i32 entryWord2 = 0;  // 0x18 + 4c, bit 3
  i32 mode = 2;        // 0, 1 or 2
  u32 entryWord4 = 0;
  u32 entryWord5 = 0x400000;  // 0x28 + 12c
  i32 entryWord6 = 0;         // 0x24 + 12c
  i32 entryWord7 = 0;         // 0x18 + 4c, bit 4
  u32 entryWord8 = 0;         // 0x20 + 12c

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.entryWord1, self.entryWord2, self.mode, self.entryWord4, self.entryWord5, self.entryWord6,
          self.entryWord7, self.entryWord8);
  }
};

/// The pure-tone generator of one output channel.
struct tPureToneRecord {
  u32 channel = 0;
  u64 phase = 0;
  tSequence<u64> phaseIncrements;
  tSequence<u64> secondPhaseIncrements;
  u32 control0 = 0;
  u32 control1 = 0;
  u32 control2 = 0;
  u32 control3 = 0;
  u64 control4And5 = 0;  // low half for register 0x28, high half for 0x2C
  tSequence<u32> pidCoefficientsA;
  tSequence<u32> pidCoefficientsB;
  tSequence<u32> pidCoefficientsC;
  u32 control6 = 0;
  tSequence<u32> loadSequence;
  tSequence<u64> initialPhaseIncrements;
  u32 pidSetting0 = 0;
  u32 pidSetting1 = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.phase, self.phaseIncrements, self.secondPhaseIncrements, self.control0, self.control1,
          self.control2, self.control3, self.control4And5, self.pidCoefficientsA, self.pidCoefficientsB,
          self.pidCoefficientsC, self.control6, self.loadSequence, self.initialPhaseIncrements, self.pidSetting0,
          self.pidSetting1);
  }
};

struct tPXIe_8676AOChannelConfigData {
  tChannelHead head;
  tSequence<tVibrexChannelData> channelRecords;
  tSequence<tPXIe_8676AOChannelEntry> entries;
  tSequence<tPureToneRecord> pureTones;  // any record puts the channel in pure-tone mode

  static void fields(auto& self, auto& visit) { visit(self.head, self.channelRecords, self.entries, self.pureTones); }
};

}  // namespace nQelPellam100
