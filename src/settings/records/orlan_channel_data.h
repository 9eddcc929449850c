#pragma once

#include "settings/records/channel_common.h"
#include "settings/records/vibrex_channel_data.h"

namespace nQelPellam100 {

/// A physical value tagged with its kind.
struct tWordPairShorts {
  static constexpr i32 kValue = 1;
  static constexpr i32 kNone = 3;

  i32 kind = 0;
  tPhysicalValue value;

  static void fields(auto& self, auto& visit) { visit(self.kind, self.value); }
};

struct tOrlanChannelEntry {
  static constexpr u32 kNoParameter = 0xFFFFFFFF;

  u32 channel = 0;
  tWordPairShorts setting;  // the excitation
  u32 parameter = 0;        // eight bits, or kNoParameter
  tValuePair range;
  i32 switchB = 0;
  i32 switchA = 0;
  u32 calibrationA = 0x800000;
  i32 calibrationB = 0;
  u32 switchC = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.setting, self.parameter, self.range, self.switchB, self.switchA, self.calibrationA,
          self.calibrationB, self.switchC);
  }
};

/// One synchronizer record and one filter for each entry of the Orlan record.
struct tOrlanChannelLists {
  tSequence<tVibrexChannelData> channelRecords;
  tSequence<tDualListRecord> dualLists;

  static void fields(auto& self, auto& visit) { visit(self.channelRecords, self.dualLists); }
};

struct tOrlanChannelConfigData {
  tChannelHead head;
  tOrlanChannelLists lists;
  tSequence<tOrlanChannelEntry> entries;
  tChannelTail tail;
  u32 levelScaling = 0;  // not 0: the trigger levels are multiplied by 256
  u32 extraWord1 = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.head, self.lists, self.entries, self.tail, self.levelScaling, self.extraWord1);
  }
};

}  // namespace nQelPellam100
