#pragma once

#include "settings/records/channel_common.h"

namespace nQelPellam100 {

/// One step of the scan list of the Brisa, Corvo, Dunmar, Pradis and Gorsk modules.
struct tChannelInterfaceEntry {
  u8 channel = 0;
  i32 channelConfiguration = 0;
  tValuePair range;
  u8 byte1 = 0;  // three bits are programmed
  u32 word1 = 0;
  u8 byte2 = 0;  // four bits are programmed
  i32 coupling = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.channelConfiguration, self.range, self.byte1, self.word1, self.byte2, self.coupling);
  }
};

/// The two calibration register values of one channel.
struct tWordTriple {
  u32 channel = 0;
  u32 firstValue = 0;
  i32 secondValue = 0;

  static void fields(auto& self, auto& visit) { visit(self.channel, self.firstValue, self.secondValue); }
};

/// The bridge of one Gorsk channel; entry i belongs to channel i.
struct tGorskChannelEntry {
  i32 bridgeConfiguration = 2;
  i32 secondConfiguration = 0;
  u8 frontEndA = 0;
  u8 frontEndB = 0;
  u8 byte2 = 0;   // a change calls for the settling wait
  u32 word2 = 0;  // a flag in bit 0

  static void fields(auto& self, auto& visit) {
    visit(self.bridgeConfiguration, self.secondConfiguration, self.frontEndA, self.frontEndB, self.byte2, self.word2);
  }
};

/// The settings that two Brisa channel groups share.
struct tBrisaWordGroup {
  u32 switchA = 0;
  u32 switchB = 0;
  u32 armEnable = 0;
  i32 mode = 0;

  static void fields(auto& self, auto& visit) { visit(self.switchA, self.switchB, self.armEnable, self.mode); }
};

struct tBrisaChannelInterfaceData {
  tSequence<tChannelInterfaceEntry> entries;
  u32 switchValue = 0;
  u32 switchEnable = 0;
  i32 timingMode = 5;
  tSequence<u32> wordListA;  // three values, for registers 0x8C0 + 8i
  tSequence<u32> wordListB;  // three values, for registers 0x8BC + 8i
  u32 analogInputValue = 0;
  tBrisaWordGroup groupA;  // channel groups 0 and 1
  tBrisaWordGroup groupB;  // channel groups 2 and 3

  static void fields(auto& self, auto& visit) {
    visit(self.entries, self.switchValue, self.switchEnable, self.timingMode, self.wordListA, self.wordListB,
          self.analogInputValue, self.groupA, self.groupB);
  }
};

struct tCorvoChannelInterfaceData {
  tSequence<tChannelInterfaceEntry> entries;
  tSequence<i32> resistanceConfigs;  // in channel order
  i32 timingMode = 12;
  tSequence<tWordTriple> triples;
  u32 analogInputValue = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.entries, self.resistanceConfigs, self.timingMode, self.triples, self.analogInputValue);
  }
};

/// Also the record of the Pradis module.
struct tDunmarChannelInterfaceData {
  tSequence<tChannelInterfaceEntry> entries;
  tChannelTail tail;

  static void fields(auto& self, auto& visit) { visit(self.entries, self.tail); }
};

struct tGorskChannelInterfaceData {
  tSequence<tChannelInterfaceEntry> entries;
  tSequence<tGorskChannelEntry> gorskEntries;
  tChannelTail tail;
  tSequence<tWordTriple> triples;

  static void fields(auto& self, auto& visit) { visit(self.entries, self.gorskEntries, self.tail, self.triples); }
};

}  // namespace nQelPellam100
