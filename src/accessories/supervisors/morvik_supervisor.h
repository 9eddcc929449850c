#pragma once

#include "accessories/front_ends/morvik_primitive.h"
#include "accessories/supervisors/front_end_supervisor.h"

namespace nQelVarnel100 {

/// Holds one channel of the Morvik accessory in its configuration from commit to uncommit; arm waits for it to settle.
/// The codes for the two flags and for bit 7 take a u32 value and a u32 channel.
class tMorvikAccessorySupervisor final
    : public tImplements<tMorvikAccessorySupervisor,
                         tFrontEndSupervisor<tMorvikAccessoryConfigurationSettings, tMorvikAccessoryPrimitive>> {
 public:
  tMorvikAccessorySupervisor();

 private:
  void onControl(const tControlRequest& request, tStatus2& status) override;
};

}  // namespace nQelVarnel100
