#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

inline constexpr u16 kUnitVolts = 1;
inline constexpr u16 kUnitAmperes = 2;
inline constexpr u16 kUnitCoulombs = 6;

/// value × 10^exponent of a unit: what the module has in place of floating point.
struct tPhysicalValue {
  i32 value = 0;
  i16 exponent = 0;
  u16 unit = 0;

  static void fields(auto& self, auto& visit) { visit(self.value, self.exponent, self.unit); }
};

struct tPhysicalRange {
  tPhysicalValue minimum;
  tPhysicalValue maximum;

  static void fields(auto& self, auto& visit) { visit(self.minimum, self.maximum); }
};

/// Lowers the higher exponent, three decades at a time. Reports kBadState and changes nothing when the units differ,
/// the exponents cannot meet or a value would leave 32 bits.
void scaleToCommonExponent(tPhysicalValue& a, tPhysicalValue& b, tStatus2& status);

/// False without a code when the units differ. Values that cannot be scaled are compared as they are.
bool comparePhysicalValues(tPhysicalValue a, tPhysicalValue b, tStatus2& status);
bool comparePhysicalValues(const tPhysicalRange& a, const tPhysicalRange& b, tStatus2& status);

}  // namespace nQelPellam100
