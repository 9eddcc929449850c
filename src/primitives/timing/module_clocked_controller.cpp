/*
 * Ties the controller to its module's PLL: uncommit gives the PLL back before the base class
 * cleans up, and a fault stops the timer before it is reported.
 */
#include "primitives/timing/module_clocked_controller.h"

namespace nQelPellam100 {

void tModuleClockedInputController::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  pllUse_.release(status);
  runMerged(status, [&](tStatus2& step) { tKRX9InputTimingControllerPrimitive::uncommit(step); });
}

void tModuleClockedInputController::pllFault(tStatus2& faults) {
  // Stop does nothing on a fatal status, so it runs on a separate one.
  runMerged(faults, [&](tStatus2& step) { stop(step); });
  if (iErrorReporter* const reporter = getPLLObserver()) reporter->report(faults);
}

}  // namespace nQelPellam100
