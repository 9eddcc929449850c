#pragma once

#include <qel/hrt/device.h>

#include <span>

#include "frame/caps/device_caps.h"

namespace nQelPellam100 {

/// The built-in table of the models that the module drives.
class tCapsList {
 public:
  static std::span<const tDeviceCaps> all();

  /// By the full device identifier (see `deviceIDOf`); null and kUnknownProduct when no model has it.
  static const tDeviceCaps* findCaps(u32 deviceID, tStatus2& status);

  /// Asks the device tree what the device is. A device without a node gives null and no code.
  static const tDeviceCaps* getCapsForDevice(tDeviceHandle device, tStatus2& status);

  static bool rangesEqual(const tPhysicalRange& a, const tPhysicalRange& b, tStatus2& status) {
    return comparePhysicalValues(a, b, status);
  }

  /// The first entry of a front end's list that equals the range, or null.
  static const tRangeCaps* findRange(std::span<const tRangeCaps> list, const tPhysicalRange& range, tStatus2& status);
};

}  // namespace nQelPellam100
