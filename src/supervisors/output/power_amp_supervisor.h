#pragma once

#include "primitives/output/quarro_channel.h"
#include "settings/task_settings.h"
#include "supervisors/base/reserving_supervisor.h"

namespace nQelVarnel100 {

/// In: u32, not 0 to enable the amplifier.
inline constexpr u32 kControlEnableAmplifier = 257;
/// Out: u32, 1 while the channel's status line is low.
inline constexpr u32 kControlReadAmplifierStatus = 258;
/// Out: u32, 1 when the channel has had a fault since it was last asked for.
inline constexpr u32 kControlReadAmplifierFault = 259;

/// Gives a task one channel of a Quarro. It has no actions.
class tPowerAmpSupervisor final
    : public tImplements<tPowerAmpSupervisor, tReservingSupervisor<tPowerAmpSettings, tQuarroChannelPrimitive>> {
 public:
  tPowerAmpSupervisor();

  /// Null while nothing is reserved.
  tQuarroChannelPrimitive* getStreamPrimitive() const { return primitive(); }

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().identifier; }
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void enable(const tControlRequest& request, tStatus2& status);
  void readStatus(const tControlRequest& request, tStatus2& status);
  void readFault(const tControlRequest& request, tStatus2& status);
};

}  // namespace nQelVarnel100
