#pragma once

#include "storage/eeprom_device.h"

namespace nQelPellam100 {

class tMemoryCache;

/// The checksum of everything that is stored: polynomial 0x8005, most significant bit first, from 0xFFFF, and with a
/// zero byte fed after every data byte. Under an error both operations answer the initial value.
class tCRC {
 public:
  static constexpr u16 kInitialValue = 0xFFFF;

  static u16 computeOverRange(tConstBytes bytes, tStatus2& status);
  /// kBadOffset when the range ends beyond the cache.
  static u16 computeOverCache(const tMemoryCache& cache, u32 start, u32 count, tStatus2& status);
};

}  // namespace nQelPellam100
