#pragma once

#include "primitives/output/ilvar_dac.h"
#include "supervisors/output/dac_supervisor.h"

namespace nQelVarnel100 {

// Out: u32, a bit for each channel in that output state that has had a fault since it was last asked for.
inline constexpr u32 kControlReadFaultsOfState0 = 259;
inline constexpr u32 kControlReadFaultsOfState1 = 261;

/// The object as an Ilvar DAC. Null and kBadCast, with no origin, for none or another class; null and nothing more
/// when the status holds an error already.
tIlvarDACPrimitive* castToIlvarDACPrimitive(tObject* object, i32& status);

/// The DAC supervisor of an Ilvar, which also reports the channels' faults.
class tIlvarDACSupervisor final : public tImplements<tIlvarDACSupervisor, tAO_DACSupervisor> {
 public:
  void control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) override;

 private:
  void reportFaults(const tControlRequest& request, tStatus2& status);
};

}  // namespace nQelVarnel100
