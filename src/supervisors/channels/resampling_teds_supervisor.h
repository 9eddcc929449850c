#pragma once

#include "primitives/teds/resampling_teds_helper.h"
#include "settings/task_settings.h"
#include "supervisors/base/supervisor.h"
#include "supervisors/reservation/multi_reserver.h"
#include "supervisors/reservation/singular_reserver.h"

namespace nQelVarnel100 {

/// What the pools of a module's TEDS channels hold. Only the reservation matters, so they can all hold the same one.
struct tTEDSChannelToken {};

/// Reserves some channels of a resampling module for their TEDS sensors, with the communicator unless the settings'
/// mode is 0, and serves the TEDS codes through that. It has no actions.
class tResamplingVibrex_TEDSSupervisor final
    : public tImplements<tResamplingVibrex_TEDSSupervisor, tSupervisor<tTEDSSettings>> {
 public:
  tResamplingVibrex_TEDSSupervisor();

 private:
  void onConfigure(tStatus2& status) override;
  void onReserve(tStatus2& status) override;
  void onUnreserve(tStatus2& status) override;
  void onControl(const tControlRequest& request, tStatus2& status) override;

  void buildReservers(tStatus2& status);

  tSingularReserver<tResamplingVibrex_TEDSHelper> communicator_;
  tSequence<tGeneralIdentifier> channelIdentifiers_;
  tSequence<tSingularReserver<tTEDSChannelToken>> channels_;
  tMultiReserver reservers_;
};

}  // namespace nQelVarnel100
