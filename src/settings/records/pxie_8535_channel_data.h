#pragma once

#include "settings/records/channel_common.h"

namespace nQelPellam100 {

struct tPXIe_8535ChannelEntry {
  u32 channel = 0;  // the module looks at the low byte only
  tValuePair range;
  u32 word1 = 0x800000;
  i32 dspValue = 0;
  u32 modeFlag = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.channel, self.range, self.word1, self.dspValue, self.modeFlag);
  }
};

struct tPXIe_8535ChannelConfigData {
  u64 dspWords = 0;  // low half for register 0x900, high half for 0x904
  tSequence<tPXIe_8535ChannelEntry> entries;
  i32 fifoValue = 0;

  static void fields(auto& self, auto& visit) { visit(self.dspWords, self.entries, self.fifoValue); }
};

}  // namespace nQelPellam100
