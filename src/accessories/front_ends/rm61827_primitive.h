#pragma once

#include "accessories/front_ends/led_primitive.h"
#include "regmaps/modules/accessories/rm61827_reg_map.h"

namespace nQelPellam100 {

/// The 61827 accessory, which has nothing but its LEDs.
class tRM61827AccessoryPrimitive final : public tAccessoryLEDPrimitive {
 public:
  tRM61827AccessoryPrimitive(tRM61827RegMap& map, tStatus2& status) : tAccessoryLEDPrimitive(map.leds) {
    map.reset(status);
    clearLeds(status);
  }
};

}  // namespace nQelPellam100
