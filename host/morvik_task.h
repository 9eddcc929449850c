#pragma once

#include "host/resampling_task.h"
#include "settings/channel_settings.h"

namespace host {

/// The settings of a Morvik input task, which may be changed before they are added to one.
struct tMorvikInput {
  enum tMode { kOnDemand, kClocked, kSinglePoint };

  /// A single-point task takes the synchronizer that is made for it, with a lowpass filter; any other the buffered one.
  tMorvikInput(tPluggedModule& module, tMode mode, const std::vector<u32>& channelList, tStatus2& status);

  /// Answers the transfer's supervisor.
  iPrimitiveSupervisor* addTo(tTask& task, tStatus2& status);

  tPluggedModule& module;
  const tMode mode;
  const u32 channelCount;
  tVibrexTimingEngineData timing;
  tMorvikChannelConfigSettings channels;
};

}  // namespace host
