#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// A module's board temperature sensor. The module's non-volatile memory owns it.
class iTemperatureSensorPrimitive {
 public:
  virtual ~iTemperatureSensorPrimitive() = default;

  /// Takes `count` readings of one sensor, as raw codes, and answers how many it stored.
  virtual u32 readTemperatures(u32* values, u32 count, u32 sensorIndex, tStatus2& status) = 0;
};

/// A two's-complement code of the given width, widened to 32 bits.
constexpr u32 signExtend(u32 code, u32 bits) {
  return static_cast<u32>(static_cast<i32>(code << (32 - bits)) >> (32 - bits));
}

}  // namespace nQelPellam100
