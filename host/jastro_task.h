/*
 * Turns a channel list into the settings of a channel supervisor, then adds that supervisor to a
 * task. The two steps are separate, so a caller can change the settings in between.
 */
#pragma once

#include "host/resampling_task.h"
#include "settings/channel_settings.h"

namespace host {

/// These channels, in the model's first range, on one synchronizer.
inline tJastroChannelConfigSettings jastroChannels(tPluggedModule& module, const std::vector<u32>& channels,
                                                   u32 synchronizer = 0) {
  tJastroChannelConfigSettings settings;
  fillHeadAndTail(settings.data.head, settings.data.tail, channels);
  // The mask, this record and the entries below all come from the same list and must keep
  // describing the same channels.
  settings.data.channelRecords.append(synchronizerRecord(synchronizer, channels));
  for (const u32 channel : channels) {
    // Reads the first range, so the model's capabilities must hold at least one.
    settings.data.entries.append(
        {.channel = channel, .channelConfiguration = 1, .range = module.caps.ranges.front().range});
  }
  settings.common.identifier = module.identifier("ChannelInterface");
  return settings;
}

inline iPrimitiveSupervisor* addJastroChannels(tTask& task, const tJastroChannelConfigSettings& settings,
                                               tStatus2& status) {
  return addSupervisor(task, channelSupervisorClass("tJastroChannelConfigPrimitive", "tJastroChannelConfigSettings"),
                       "tJastroChannelConfigSettings", settings, status);
}

}  // namespace host
