#pragma once

#include "primitives/routing/routable.h"

#include "primitives/output/output_timing_controller.h"

namespace nQelPellam100 {

/// Collects the routes into the output timer, and hands them to its controller in one go.
class tOutputRoutable final : public tRoutable {
 public:
  explicit tOutputRoutable(tKRX9OutputTimingControllerPrimitive& controller) : controller_(controller) {}

  /// A signal that the timer does not have is ignored.
  void route(u32 signal, u32 value, tStatus2& status) override;
  void apply(tStatus2& status) { controller_.setTimingSignals(signals_, status); }
  u32 readRegister(tStatus2& status) override;

 private:
  tKRX9OutputTimingControllerPrimitive& controller_;
  tOutputTimingSignals signals_;
};

}  // namespace nQelPellam100
