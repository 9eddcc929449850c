#pragma once

#include "primitives/clocks/pll.h"
#include "primitives/timing/input_timing_controller.h"

namespace nQelPellam100 {

/// An input timing controller whose converters run on the module's own PLL, as on Eskarel and the 8535. A subclass's
/// commit takes `pllUse()` first. The driver adds the controller to that PLL's observers.
class tModuleClockedInputController : public tKRX9InputTimingControllerPrimitive, public iModulePLLObserver {
 public:
  /// Gives the PLL back first. A commit that fails inside the base class comes here too.
  void uncommit(tStatus2& status) override;
  /// Stops the timer and tells the driver's notifier.
  void pllFault(tStatus2& faults) override;

  /// These modules do not use the timer's option bit.
  void setSignalOptionBit(bool, tStatus2&) override {}

 protected:
  tModuleClockedInputController(tInTimerHandle& timer, tKRX9AITranslator& translator,
                                tInterruptSourceDispatcher& dispatcher, iFIFOAdapter& fifo, tModulePLL& pll,
                                tStatus2& status)
      : tKRX9InputTimingControllerPrimitive(timer, translator, dispatcher, fifo, nullptr, status), pllUse_(pll) {}

  tPLLUse& pllUse() { return pllUse_; }

 private:
  tPLLUse pllUse_;
};

}  // namespace nQelPellam100
