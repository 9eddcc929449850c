#pragma once

#include "accessories/front_ends/led_primitive.h"
#include "accessories/supervisors/front_end_supervisor.h"

namespace nQelVarnel100 {

/// What the two LED control codes carry, as an i32.
enum class tAccessoryLEDState : i32 { kBit0 = 0, kOff = 1, kBit1 = 4 };

/// Sets and reads the LEDs of any accessory that has them.
class tSmartAccessoryLEDSupervisor final
    : public tImplements<tSmartAccessoryLEDSupervisor,
                         tFrontEndSupervisor<tAccessoryLEDSettings, iAccessoryPrimitive>> {
 public:
  tSmartAccessoryLEDSupervisor();

 private:
  void onControl(const tControlRequest& request, tStatus2& status) override;
  void setLED(const tControlRequest& request, tStatus2& status);
  void getLED(const tControlRequest& request, tStatus2& status);
};

}  // namespace nQelVarnel100
