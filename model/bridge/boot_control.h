#pragma once

#include "model/core/device.h"

namespace model {

// The bridge's link status and the control register through which a reboot reloads the module.
class tBootControl : public tDevice {
 public:
  explicit tBootControl(tBoard& board);

  u32 loadsFinished() const { return loadsFinished_; }

  u32 linkStatus = 0x00010001;
  u32 state = 1;  // bits 1:0 of the control register; 0 until a load has finished
  bool neverFinishesLoading = false;

 private:
  void control(u32 value);

  u32 loadsFinished_ = 0;
  tTimer loading_{schedule()};
};

}  // namespace model
