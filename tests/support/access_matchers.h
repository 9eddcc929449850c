/*
 * Turns an expected register access into a gMock matcher and compares it with the recorded one.
 * The constants at the end fix direction and width as template arguments; calling one with an
 * offset, or with an offset and a value, builds the matcher.
 */
#pragma once

#include <gmock/gmock.h>

#include <optional>
#include <ostream>

#include "model/core/access.h"

// Matchers for the model's access record; without a value they match any:
//
//   EXPECT_THAT(board.writes(), ElementsAre(W16(0xD8, 0x1510), W8(0xCE, 0x20)));
//   EXPECT_THAT(board.accesses(), Contains(R32(0x5C)));
class tAccessMatcher {
 public:
  using is_gtest_matcher = void;

  // A missing value is stored as 0, and `anyValue_` tells it from an expected 0: `W8(0x10)` takes
  // whatever byte was written there, `W8(0x10, 0)` only a zero.
  tAccessMatcher(model::tDirection direction, u32 bits, u32 offset, std::optional<u64> value)
      : expected_{direction, bits, offset, value.value_or(0)}, anyValue_(!value) {}

  // `access` is a copy, so its value can be cleared to equal the 0 in `expected_`; the comparison
  // then cannot fail on the value.
  bool MatchAndExplain(model::tAccess access, std::ostream*) const {
    if (anyValue_) access.value = 0;
    return access == expected_;
  }

  void DescribeTo(std::ostream* out) const { *out << "is " << expected_ << (anyValue_ ? " with any value" : ""); }
  void DescribeNegationTo(std::ostream* out) const {
    *out << "is not " << expected_ << (anyValue_ ? " with any value" : "");
  }

 private:
  model::tAccess expected_;
  bool anyValue_;
};

template <model::tDirection kDirection, u32 kBits>
struct tAccessMatcherMaker {
  tAccessMatcher operator()(u32 offset) const { return {kDirection, kBits, offset, std::nullopt}; }
  tAccessMatcher operator()(u32 offset, u64 value) const { return {kDirection, kBits, offset, value}; }
};

inline constexpr tAccessMatcherMaker<model::tDirection::kWrite, 8> W8;
inline constexpr tAccessMatcherMaker<model::tDirection::kWrite, 16> W16;
inline constexpr tAccessMatcherMaker<model::tDirection::kWrite, 32> W32;
inline constexpr tAccessMatcherMaker<model::tDirection::kWrite, 64> W64;
inline constexpr tAccessMatcherMaker<model::tDirection::kRead, 8> R8;
inline constexpr tAccessMatcherMaker<model::tDirection::kRead, 16> R16;
inline constexpr tAccessMatcherMaker<model::tDirection::kRead, 32> R32;
inline constexpr tAccessMatcherMaker<model::tDirection::kRead, 64> R64;
