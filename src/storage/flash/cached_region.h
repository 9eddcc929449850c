#pragma once

#include "frame/sequence.h"

namespace nQelPellam100 {

/// An address with this bit is an offset into the flash's RAM image; one without it is an address in the part.
inline constexpr u32 kImageAddress = 0x80000000;

/// A stretch of data that is kept in the image, and in the flash as one copy or as two that take turns. A copy has a
/// sector to itself and is a length word, the data, a sequence counter and a CRC over data and counter; the image
/// holds all but the CRC.
struct tCachedRegion {
  static constexpr u32 kLengthSize = sizeof(u16);
  static constexpr u32 kCounterSize = sizeof(u32);
  static constexpr u32 kCRCSize = sizeof(u16);
  static constexpr u32 kImageOverhead = kLengthSize + kCounterSize;

  u32 imageStart = 0;
  u32 size = 0;  // of the data
  u32 firstCopy = 0;
  u32 secondCopy = 0;
  bool hasTwoCopies = false;

  u32 dataStart() const { return imageStart + kLengthSize; }
  u32 dataEnd() const { return dataStart() + size; }
  u32 imageEnd() const { return dataEnd() + kCounterSize; }
};

using tRegionList = tSequence<tCachedRegion>;

enum class tRegionID : u32 {
  kCalibration = 0,
  kSecondCalibration = 1,
  kWordBlock = 2,
  kSeparatelyReported = 3,  // has a warning of its own when it is loaded without a valid copy
  kCustomInformation = 4,
  kSingleCopy = 5,
};

}  // namespace nQelPellam100
