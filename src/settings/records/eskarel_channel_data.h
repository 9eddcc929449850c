#pragma once

#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// One scan entry of an Eskarel channel, with the bits of the channel register that each field fills.
struct tEskarelChannelEntry {
  u32 word0 = 0;  // bit 30
  u8 byte0 = 0;   // bits 16..12
  u32 word1 = 3;  // bits 5..4
  u32 word2 = 0;  // bits 2..0

  static void fields(auto& self, auto& visit) { visit(self.word0, self.byte0, self.word1, self.word2); }
};

struct tEskarelChannelConfigData {
  i32 eventMode = 0;                                       // latched at commit
  tSequence<tSequence<tEskarelChannelEntry>> entryGroups;  // one group for each channel
  u32 modeValue = 1;                                       // for the mode register

  static void fields(auto& self, auto& visit) { visit(self.eventMode, self.entryGroups, self.modeValue); }
};

}  // namespace nQelPellam100
