#pragma once

#include "drivers/parts/event_notifier.h"
#include "frame/caps/device_caps.h"
#include "primitives/output/output_timing_controller.h"

namespace nQelVarnel100 {

/// The notifier of the timing controller's analog-output engine. No interrupt tells it of a failed generation: that is
/// found by `checkEvent`.
class tKRX9OutputEventNotifierAdapter final : public tHardwareEventNotifierBase, private iInterruptListener {
 public:
  tKRX9OutputEventNotifierAdapter(tKRX9OutputTimingControllerPrimitive& timing, const tDeviceCaps& caps)
      : tHardwareEventNotifierBase(timing), timing_(timing), caps_(caps) {}

  /// kBadState while another observer is attached, which then stays.
  void attach(iHardwareEventObserver* observer, tStatus2& status) override;
  void detach(tStatus2& status) override;

  /// For when the generation has gone wrong: finds out why, stops it and tells the observer. Answers that code.
  i32 checkEvent();

 private:
  /// Holding its places is all that the notifier does as a listener.
  void onInterrupt() override {}

  i32 diagnose();

  tKRX9OutputTimingControllerPrimitive& timing_;
  const tDeviceCaps& caps_;
  bool observesFIFO_ = false;
};

}  // namespace nQelVarnel100
