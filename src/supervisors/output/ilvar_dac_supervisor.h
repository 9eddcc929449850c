#pragma once

#include "supervisors/output/dac_supervisor.h"

namespace nQelVarnel100 {

// Out: u32, a bit for each channel in that output state that has had a fault since it was last asked for.
inline constexpr u32 kControlReadFaultsOfState0 = 259;
inline constexpr u32 kControlReadFaultsOfState1 = 261;

/// The DAC supervisor of an Ilvar, which also reports the channels' faults.
class tIlvarDACSupervisor final : public tImplements<tIlvarDACSupervisor, tAO_DACSupervisor> {
 public:
  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 private:
  void reportFaults(const tControlRequest& request, tStatus2& status);
};

}  // namespace nQelVarnel100
