/*
 * Declares the parts that a Lumbra task adds to the common resampling ones: its channels, its
 * fault detection and its raw stream.
 */
#pragma once

#include "host/resampling_task.h"
#include "settings/channel_settings.h"
#include "settings/input_transfer_settings.h"

namespace host {

/// These channels on one synchronizer, of those for buffered or for single-point tasks.
tLumbraChannelConfigSettings lumbraChannels(tPluggedModule& module, const std::vector<u32>& channels,
                                            u32 synchronizer = 0, bool singlePoint = false);

// Takes the settings from lumbraChannels, either as they are or changed by the caller.
iPrimitiveSupervisor* addLumbraChannels(tTask& task, const tLumbraChannelConfigSettings& settings, tStatus2& status);

// The mask is one byte, so it has room for eight bits.
iPrimitiveSupervisor* addLumbraFaultDetection(tPluggedModule& module, tTask& task, u8 channelMask, bool enabled,
                                              tStatus2& status);

// The sources are copied into the settings in the order given.
iPrimitiveSupervisor* addLumbraRawStream(tPluggedModule& module, tTask& task,
                                         const std::vector<tInternalStreamChannel>& sources, tStatus2& status);

}  // namespace host
