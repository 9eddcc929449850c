#pragma once

#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// One source of a stream that comes from the module's own data path.
struct tInternalStreamChannel {
  u8 kind = 0xFF;
  u8 value = 0;         // Lumbra
  u32 synchronize = 0;  // 8676, like the two that follow
  u8 routing = 0;
  u8 source = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.kind, self.value, self.synchronize, self.routing, self.source);
  }
};

struct tInternalStreamData {
  i32 pllReference = 0;
  u32 configuration = 0;
  tSequence<tInternalStreamChannel> channels;

  static void fields(auto& self, auto& visit) { visit(self.pllReference, self.configuration, self.channels); }
};

}  // namespace nQelPellam100
