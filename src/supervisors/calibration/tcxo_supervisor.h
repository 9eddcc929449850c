#pragma once

#include "primitives/clocks/tcxo.h"
#include "settings/task_settings.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

/// Out: u32, the count of one measurement.
inline constexpr u32 kControlMeasureTCXO = 0x101;

/// Holds a module's TCXO for a task that measures it. It has no actions.
class tResamplingVibrex_TCXOSupervisor final
    : public tImplements<tResamplingVibrex_TCXOSupervisor,
                         tReservingSupervisor<tResamplingVibrex_TCXOSettings, tResamplingVibrex_TCXOPrimitive>> {
 public:
  tResamplingVibrex_TCXOSupervisor();

  /// Null while nothing is reserved.
  tResamplingVibrex_TCXOPrimitive* getStreamPrimitive() const { return primitive(); }

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().identifier; }
  void onControl(const tControlRequest& request, tStatus2& status) override;
};

}  // namespace nQelVarnel100
