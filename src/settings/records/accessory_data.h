#pragma once

#include "settings/wire/fields.h"

namespace nQelPellam100 {

struct tCalAccessoryConfigurationEntry {
  i32 kind = 4;
  u32 divisor = 0;
  tSequence<u8> lines;
  tSequence<u32> values;
  u32 parameter = 0;

  static void fields(auto& self, auto& visit) {
    visit(self.kind, self.divisor, self.lines, self.values, self.parameter);
  }
};

/// The configuration of a calibration accessory. It also travels on its own, in a control block.
struct tCalAccessoryConfigurationData {
  tSequence<tCalAccessoryConfigurationEntry> entries;
  u32 columnIndex = 0;
  u32 columnCount = 0;

  static void fields(auto& self, auto& visit) { visit(self.entries, self.columnIndex, self.columnCount); }
};

/// One channel of the Morvik accessory.
struct tMorvikChannelSettings {
  u32 mode = 0;  // 1 switches the channel on, 0 off; anything else leaves it
  u32 setting1 = 0;
  u32 setting2 = 0;
  u32 setting3 = 0;
  u32 channel = 0;

  static void fields(auto& self, auto& visit) {
    visit(onWire<u8>(self.mode), onWire<u8>(self.setting1), onWire<u8>(self.setting2), onWire<u8>(self.setting3),
          self.channel);
  }
};

}  // namespace nQelPellam100
