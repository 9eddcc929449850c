#pragma once

#include "frame/namespaces.h"

// A calibration section is a header and a first-kind record for each channel, followed by either second-kind records
// or a word for each channel.
namespace nQelPellam100 {

inline constexpr u32 kSectionHeaderSize = 16;

// A channel's record is its index records followed by its range records.
inline constexpr u32 kIndexRecordSize = 17;
inline constexpr u32 kRangeRecordSize = 8;

struct tRecordKind {
  u32 indexCount;
  u32 rangeCount;

  constexpr u32 rangesOffset() const { return indexCount * kIndexRecordSize; }
  constexpr u32 size() const { return rangesOffset() + rangeCount * kRangeRecordSize; }
};

inline constexpr tRecordKind kFirstKind = {.indexCount = 4, .rangeCount = 7};
inline constexpr tRecordKind kSecondKind = {.indexCount = 1, .rangeCount = 4};
inline constexpr u32 kFirstKindRecordSize = kFirstKind.size();
inline constexpr u32 kSecondKindRecordSize = kSecondKind.size();
static_assert(kFirstKindRecordSize == 124 && kSecondKindRecordSize == 49);

// The word fields lie in a block of their own.
inline constexpr u32 kWordFieldSize = 10;
inline constexpr u32 kWordBlockSize = 3 * kWordFieldSize;

}  // namespace nQelPellam100
