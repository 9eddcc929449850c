#pragma once

#include "frame/namespaces.h"

namespace nQelPellam100 {

// A field identifier names a register of a map by its index (bits 24:0) and a field by its number. The number's low
// five bits lie in bits 31:27, its bits 5 and 6 in bits 26 and 25. A plain index thus names the whole register.

inline constexpr u32 kInvalidFieldId = 0xFFFFFFFF;

constexpr u32 registerIndexOf(u32 id) { return id & 0x1FFFFFF; }
constexpr u32 fieldNumberOf(u32 id) { return id >> 27 | (id >> 21 & 0x20) | (id >> 19 & 0x40); }
constexpr u32 makeFieldId(u32 index, u32 field) {
  return index | field << 27 | (field & 0x20) << 21 | (field & 0x40) << 19;
}

/// A register-access identifier, by which user-mode tools name a register or a field.
struct tAccessId {
  static constexpr u32 kWholeRegister = 1u << 31;
  static constexpr u32 kReadView = 1u << 30;
  static constexpr u32 kKeyMask = 0xFFFFFF;

  /// The register's offset, unless its map gives registers keys of their own.
  constexpr u32 key() const { return word & kKeyMask; }
  constexpr bool isWholeRegister() const { return (word & kWholeRegister) != 0; }
  constexpr bool isReadView() const { return (word & kReadView) != 0; }

  /// The field's lowest bit, which bits 29:24 hold in reverse bit order.
  constexpr u32 lowestBit() const {
    u32 position = 0;
    for (u32 bit = 0; bit < 6; ++bit) position |= (word >> (29 - bit) & 1) << bit;
    return position;
  }

  u32 word;
};

}  // namespace nQelPellam100
