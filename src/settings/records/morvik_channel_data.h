#pragma once

#include "settings/records/channel_common.h"
#include "settings/records/vibrex_channel_data.h"

namespace nQelPellam100 {

/// One Morvik channel, with the bits of the analog configuration register that each word fills.
struct tMorvikChannelEntry {
  u32 channel = 0;
  i32 entryWord1 = 0;
  i32 configuration0 = 0;  // bits 1..0
  i32 configuration1 = 0;  // bit 4
  i32 configuration2 = 3;  // bits 3..2
  i32 configuration3 = 1;  // bit 5
  i32 configuration4 = 1;  // bit 6
  u32 configuration5 = 0;  // bits 14..7
  u32 calibrationA = 0x800000;
  i32 calibrationB = 0;
  u32 configuration8 = 0;  // bit 15

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.entryWord1, self.configuration0, self.configuration1, self.configuration2,
          self.configuration3, self.configuration4, self.configuration5, self.calibrationA, self.calibrationB,
          self.configuration8);
  }
};

struct tMorvikChannelConfigData {
  tChannelHead head;
  tSequence<tVibrexChannelData> channelRecords;
  tSequence<tMorvikChannelEntry> entries;
  tChannelTail tail;
  tSequence<tDualListRecord> dualLists;  // the first is the lowpass filter

  static void fields(auto& self, auto& visit) {
    visit(self.head, self.channelRecords, self.entries, self.tail, self.dualLists);
  }
};

}  // namespace nQelPellam100
