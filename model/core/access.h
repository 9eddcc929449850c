#pragma once

#include <qel/types.h>

#include <iosfwd>
#include <vector>

namespace model {

enum class tDirection : u8 { kRead, kWrite };

// One register access as the hardware saw it.
struct tAccess {
  tDirection direction = tDirection::kRead;
  u32 bits = 0;  // 8, 16, 32 or 64
  u32 offset = 0;
  u64 value = 0;

  friend bool operator==(const tAccess&, const tAccess&) = default;
};

using tAccesses = std::vector<tAccess>;

// A stretch of the register space; by default all of it.
struct tWindow {
  u32 base = 0;
  u32 size = ~u32{0};

  constexpr bool contains(u32 offset) const { return offset >= base && offset - base < size; }
};

// All ones in the low `bits` bits.
constexpr u64 widthMask(u32 bits) { return bits >= 64 ? ~u64{0} : (u64{1} << bits) - 1; }

// Bits `high` to `low` of a value, as a datasheet numbers them.
constexpr u32 field(u64 value, u32 high, u32 low) { return static_cast<u32>(value >> low & widthMask(high - low + 1)); }

constexpr u32 bit(u32 number) { return u32{1} << number; }

// Prints "W16(0xD8, 0x1510)".
std::ostream& operator<<(std::ostream& out, const tAccess& access);

}  // namespace model
