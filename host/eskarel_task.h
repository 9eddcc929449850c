#pragma once

#include "host/controller_input.h"
#include "settings/channel_settings.h"
#include "settings/timing_settings.h"

namespace host {

/// The settings of an input task on an Eskarel module, which a test may change before it adds them to a task.
struct tEskarelInput {
  tEskarelInput(tPluggedModule& module, tInputMode mode, const std::vector<u32>& channelList, tStatus2& status);

  /// Answers the transfer's supervisor.
  iPrimitiveSupervisor* addTo(tTask& task, tStatus2& status) const;

  tPluggedModule& module;
  const tInputMode mode;
  tEskarelChannelConfigSettings channels;
  tEskarelTimingSettings timing;
};

}  // namespace host
