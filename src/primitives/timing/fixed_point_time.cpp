/*
 * Multiplies and adds 64.64 fixed-point times as 128-bit integers. Signs are taken off before a
 * multiplication and put back afterwards.
 */
#include "primitives/timing/fixed_point_time.h"

namespace nQelPellam100 {
namespace {

__extension__ using u128 = unsigned __int128;

// Negative times are in two's complement: -0.5 s has seconds -1 and fraction 2^63, and its
// magnitude is 2^63.
constexpr u128 toBits(const tAbsoluteTime& time) { return u128{static_cast<u64>(time.seconds)} << 64 | time.fraction; }
constexpr tAbsoluteTime fromBits(u128 bits) { return {static_cast<u64>(bits), static_cast<i64>(bits >> 64)}; }
constexpr u128 magnitude(const tAbsoluteTime& time) { return time.seconds < 0 ? -toBits(time) : toBits(time); }

/// Bits 64 to 191 of the 256-bit product, rounded by bit 63.
constexpr u128 multiplyMagnitudes(u128 a, u128 b) {
  const u128 aLow = static_cast<u64>(a);
  const u128 bLow = static_cast<u64>(b);
  const u128 fractions = aLow * bLow;
  // For 0.5 times 0.5, both low halves are 2^63; their product 2^126, shifted by 64, gives 2^62,
  // which is 0.25.
  return (a >> 64) * b + aLow * (b >> 64) + (fractions >> 64) + (fractions >> 63 & 1);
}

}  // namespace

void multiplyFixed64x64(tAbsoluteTime& a, const tAbsoluteTime& b) {
  const u128 product = multiplyMagnitudes(magnitude(a), magnitude(b));
  a = fromBits((a.seconds < 0) != (b.seconds < 0) ? -product : product);
}

tAbsoluteTime advanceTime(const tAbsoluteTime& start, u64 samples, const tAbsoluteTime& interval) {
  tAbsoluteTime span{.seconds = static_cast<i64>(samples)};
  multiplyFixed64x64(span, interval);
  return fromBits(toBits(start) + toBits(span));
}

}  // namespace nQelPellam100
