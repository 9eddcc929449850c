#pragma once

#include "regmaps/modules/accessories/vx_express_accessory.h"

namespace nQelPellam100 {

/// The switch lines of the calibration accessory.
class tCalAccessoryConfigurationPrimitive {
 public:
  static constexpr u32 kLineCount = 57;

  explicit tCalAccessoryConfigurationPrimitive(tVxExpressAccessory& map) : map_(map) {}

  /// kBadDataSize for a value other than 0 or 1.
  void setLine(u8 line, u32 value, tStatus2& status);
  void clearAllLines(tStatus2& status);

 private:
  tVxExpressAccessory& map_;
};

}  // namespace nQelPellam100
