#pragma once

#include "primitives/routing/routable.h"

#include "frame/status.h"
#include "primitives/timing/input_timing_signals.h"

namespace nQelPellam100 {

/// Notes routes into the input timer; they reach the hardware when the controller commits.
class tInputRoutable final : public tRoutable {
 public:
  explicit tInputRoutable(iTimingSignalRecordOwner* controller) : controller_(controller) {}

  /// A signal that the timer does not have is ignored.
  void route(u32 signal, u32 value, tStatus2& status) override;
  u32 readRegister(tStatus2&) override { return 0; }

 private:
  iTimingSignalRecordOwner* controller_;
};

}  // namespace nQelPellam100
