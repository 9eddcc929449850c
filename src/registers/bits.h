#pragma once

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// A contiguous range of a register's bits. The empty range stands for a gap in a field table.
struct tBits {
  constexpr tBits() = default;
  constexpr tBits(u32 high, u32 low) : mask((~u64{0} >> (63 - (high - low))) << low), shift(low) {}
  explicit constexpr tBits(u32 bit) : tBits(bit, bit) {}

  constexpr bool empty() const { return mask == 0; }
  constexpr bool holds(u64 value) const { return value <= mask >> shift; }
  constexpr u64 extract(u64 word) const { return (word & mask) >> shift; }
  /// The word with these bits replaced by the value, which is cut to fit.
  constexpr u64 insert(u64 word, u64 value) const { return (word & ~mask) | ((value << shift) & mask); }

  u64 mask = 0;
  u32 shift = 0;
};

}  // namespace nQelPellam100
