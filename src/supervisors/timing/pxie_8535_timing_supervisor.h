#pragma once

#include "primitives/timing/pxie_8535_timing_controller.h"
#include "supervisors/timing/input_timing_supervisor.h"

namespace nQelVarnel100 {

class tPXIe_8535InputTimingControllerSupervisor final
    : public tImplements<tPXIe_8535InputTimingControllerSupervisor,
                         tInputTimingSupervisor<tPXIe_8535TimingSettings, tPXIe_8535InputTimingControllerPrimitive>> {
 public:
  tPXIe_8535InputTimingControllerSupervisor()
      : tImplements(tInputTimingTraits{.source = "tPXIe_8535InputTimingControllerSupervisor",
                                       .badSubMode = 162,
                                       .commitRefused = 249,
                                       .unknownCode = 353}) {}

 private:
  bool isSoftwareTimed() const override { return settings().data.startMode != 0; }
};

}  // namespace nQelVarnel100
