#pragma once

#include "accessories/front_ends/cal_configuration_primitive.h"
#include "settings/records/accessory_data.h"

namespace nQelVarnel100 {

/// Plays a switching sequence onto the calibration accessory. What came before a failing entry stays applied.
class tCalAccessoryConfigurationManager {
 public:
  enum tEntryKind : i32 { kTable = 0, kList = 1, kClear = 2, kPause = 3 };

  static void apply(tCalAccessoryConfigurationPrimitive& primitive, const tCalAccessoryConfigurationData& record,
                    tStatus2& status);
  static void applyEntry(tCalAccessoryConfigurationPrimitive& primitive, const tCalAccessoryConfigurationEntry& entry,
                         u32 columnIndex, u32 columnCount, tStatus2& status);
};

}  // namespace nQelVarnel100
