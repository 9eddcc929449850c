/*
 * Fits the shared input timing supervisor to Eskarel's settings and controller. The traits leave
 * setsSamplePeriod at false, so a request for a new sample period is not served by the shared
 * control and goes on to refuseUnlessSupported.
 */
#pragma once

#include "primitives/timing/eskarel_timing_controller.h"
#include "supervisors/timing/input_timing_supervisor.h"

namespace nQelVarnel100 {

/// Eskarel's input timing supervisor, which also starts the module's engine at arm.
class tEskarelInputTimingControllerSupervisor final
    : public tImplements<tEskarelInputTimingControllerSupervisor,
                         tInputTimingSupervisor<tEskarelTimingSettings, tEskarelInputTimingControllerPrimitive>> {
 public:
  tEskarelInputTimingControllerSupervisor()
      : tImplements(tInputTimingTraits{.source = "tEskarelInputTimingControllerSupervisor",
                                       .badSubMode = 171,
                                       .commitRefused = 258,
                                       .unknownCode = 362}) {}

 private:
  // Any nonzero start mode counts as software timed, which makes onConfigure withdraw support for
  // the start action.
  bool isSoftwareTimed() const override { return settings().data.startMode != 0; }
  void prepareArm(tEskarelInputTimingControllerPrimitive& timing, tStatus2& status) override {
    timing.prepareArm(status);
  }
};

}  // namespace nQelVarnel100
