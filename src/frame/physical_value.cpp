#include "frame/physical_value.h"

#include <limits>

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tPhysicalValue";
constexpr i32 kDecadesPerStep = 3;
constexpr i64 kFactorPerStep = 1000;

}  // namespace

void scaleToCommonExponent(tPhysicalValue& a, tPhysicalValue& b, tStatus2& status) {
  if (a.unit != b.unit) setTStatus2(status, kBadState, {kSource, 88});
  tPhysicalValue& higher = a.exponent > b.exponent ? a : b;
  const tPhysicalValue& lower = a.exponent > b.exponent ? b : a;
  const i32 decades = higher.exponent - lower.exponent;
  if (decades % kDecadesPerStep != 0) setTStatus2(status, kBadState, {kSource, 121});

  // The exponents come from user mode, so the range is checked at every step: 64 bits would overflow as well.
  i64 value = higher.value;
  for (i32 left = decades; left > 0 && value != 0 && status.isNotFatal(); left -= kDecadesPerStep) {
    value *= kFactorPerStep;
    if (value > std::numeric_limits<i32>::max()) setTStatus2(status, kBadState, {kSource, 129});
    if (value < std::numeric_limits<i32>::min()) setTStatus2(status, kBadState, {kSource, 137});
  }
  if (status.isFatal()) return;
  higher.value = static_cast<i32>(value);
  higher.exponent = lower.exponent;
}

bool comparePhysicalValues(tPhysicalValue a, tPhysicalValue b, tStatus2& status) {
  if (a.unit != b.unit) return false;
  scaleToCommonExponent(a, b, status);
  return a.value == b.value;
}

bool comparePhysicalValues(const tPhysicalRange& a, const tPhysicalRange& b, tStatus2& status) {
  return comparePhysicalValues(a.minimum, b.minimum, status) && comparePhysicalValues(a.maximum, b.maximum, status);
}

}  // namespace nQelPellam100
