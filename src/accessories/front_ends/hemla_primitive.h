#pragma once

#include "accessories/front_ends/led_primitive.h"
#include "frame/sync.h"
#include "regmaps/modules/accessories/hemla_reg_map.h"

namespace nQelPellam100 {

/// The Hemla accessory: LEDs and one switched output. Construction powers it on, and nothing powers it off.
class tHemlaAccessoryPrimitive final : public tAccessoryLEDPrimitive {
 public:
  /// With `linkDisabled`, as on a simulated device, nothing is powered on or waited for.
  tHemlaAccessoryPrimitive(tHemlaRegMap& map, bool linkDisabled, tStatus2& status);

  // Both return when the accessory has switched the output.
  void setRegister16Bit0(u8 value, tStatus2& status);
  void clearRegister16Bit0(tStatus2& status) { setRegister16Bit0(0, status); }

 private:
  void switchOutput(u8 value, tStatus2& status);

  tHemlaRegMap& map_;
  tMutex lock_;
  bool linkDisabled_;
};

}  // namespace nQelPellam100
