/*
 * Compares physical values, each a number with a power of ten and a third member that must match,
 * and ranges made of two such values. False alone is ambiguous: with a clean status the values
 * differ, with kBadState they could not be compared.
 */
#include "frame/physical_value.h"

#include <gtest/gtest.h>

namespace nQelPellam100 {
namespace {

TEST(PhysicalValue, ComparesAfterScalingOrSaysWhyItCannot) {
  // 5 equals 5000 thousandths, but exponents one apart are refused at 121. Scaling 3000000 by 10^9
  // fails at 129, or at 137 when the second value is the one to scale. Zeroes are equal however
  // far apart their exponents are.
  const struct {
    tPhysicalValue a, b;
    bool equal;
    u32 line;
  } cases[] = {
      {{5, 0, 1}, {5000, -3, 1}, true, 0},        {{-2000000, -6, 1}, {-2, 0, 1}, true, 0},
      {{5, 0, 1}, {5, -3, 1}, false, 0},          {{5, 0, 1}, {5, 0, 2}, false, 0},
      {{0, 32766, 1}, {0, -32766, 1}, true, 0},   {{1, 1, 1}, {10, 0, 1}, false, 121},
      {{3000000, 3, 1}, {1, -6, 1}, false, 129},  {{1, 32766, 1}, {0, -32766, 1}, false, 129},
      {{1, -6, 1}, {-3000000, 3, 1}, false, 137},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    tStatus2 status;
    EXPECT_EQ(comparePhysicalValues(c.a, c.b, status), c.equal);
    EXPECT_EQ(status.getCode(), c.line != 0 ? kBadState : kSuccess);
    EXPECT_EQ(status.getLine(), c.line);
  }
}

TEST(PhysicalValue, RangesMustAgreeAtBothEnds) {
  const tPhysicalRange volts{{0, 0, 1}, {10, 0, 1}};
  tStatus2 status;
  EXPECT_TRUE(comparePhysicalValues(volts, {{0, -3, 1}, {10000, -3, 1}}, status));
  // Each failing range is off by a thousandth at one end only.
  EXPECT_FALSE(comparePhysicalValues(volts, {{1, -3, 1}, {10000, -3, 1}}, status));
  EXPECT_FALSE(comparePhysicalValues(volts, {{0, -3, 1}, {9999, -3, 1}}, status));
  EXPECT_TRUE(status.isSuccess());
}

}  // namespace
}  // namespace nQelPellam100
