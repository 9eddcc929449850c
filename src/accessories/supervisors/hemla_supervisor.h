#pragma once

#include "accessories/front_ends/hemla_primitive.h"
#include "accessories/supervisors/front_end_supervisor.h"

namespace nQelVarnel100 {

/// Switches the output of a Hemla accessory: kControlSetAccessoryFlag0 with a u32, and kControlResetAccessory.
class tHemlaAccessorySupervisor final
    : public tImplements<tHemlaAccessorySupervisor,
                         tFrontEndSupervisor<tHemlaAccessorySettings, tHemlaAccessoryPrimitive>> {
 public:
  tHemlaAccessorySupervisor();

 private:
  void onControl(const tControlRequest& request, tStatus2& status) override;
};

}  // namespace nQelVarnel100
