#pragma once

#include "registers/bits.h"

/// The layout of a scan-list entry, which every scanning module shares: the `scanEntries` array of its set.
namespace nQelPellam100::nScanEntry {

inline constexpr tBits kChannel{7, 0};
inline constexpr tBits kConfiguration{12, 8};
inline constexpr tBits kRangeFlag{15};
inline constexpr tBits kGain{18, 16};
inline constexpr tBits kThreeBitSetting{22, 20};
inline constexpr tBits kFourBitSetting{27, 24};
inline constexpr tBits kCoupling{31};

}  // namespace nQelPellam100::nScanEntry
