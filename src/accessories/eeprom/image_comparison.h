#pragma once

#include "storage/eeprom_device.h"

namespace nQelPellam100 {

enum class tImageMatch {
  kSame,
  kSameScaling,  // in another accessory, by the second header string
  kDifferent,    // also when either image is unusable, and under an error
};

/// Compares an accessory's image with the one that a task expects. No expected bytes stand for an image without
/// scaling entries or header strings.
tImageMatch compareAccessoryImages(tConstBytes actual, tConstBytes expected, tStatus2& status);

}  // namespace nQelPellam100
