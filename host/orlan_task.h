#pragma once

#include "host/resampling_task.h"
#include "settings/channel_settings.h"

namespace host {

/// The settings of an Orlan input task, which may be changed before they are added to one.
struct tOrlanInput {
  /// The runtime primitive identifier of the channel supervisor, which the timing supervisor looks for.
  static constexpr u32 kChannelsID = 2;

  /// Each channel is at 10 V, without excitation or filter, on the synchronizer of its own number.
  tOrlanInput(tPluggedModule& module, bool clocked, const std::vector<u32>& channelList, tStatus2& status);

  /// Answers the transfer's supervisor.
  iPrimitiveSupervisor* addTo(tTask& task, tStatus2& status);

  tPluggedModule& module;
  const u32 channelCount;
  tVibrexTimingEngineData timing;
  tOrlanChannelConfigSettings channels;
};

}  // namespace host
