#pragma once

#include "host/task_steps.h"
#include "settings/records/channel_interface_data.h"
#include "settings/records/input_timing_data.h"

// The parts of an input task on the timing controller's analog-input engine. The transfer's supervisor is added to a
// task before the timing's.
namespace host {

enum class tInputMode { kOnDemand, kSinglePoint };

/// The runtime primitive identifier that a transfer expects of the timing supervisor.
inline constexpr u32 kTimingID = 1;

/// Software-timed, or an endless run of one point a millisecond.
tInputTimingData inputTiming(tInputMode mode);

iPrimitiveSupervisor* addInputTransfer(tPluggedModule& module, tTask& task, tInputMode mode, u32 channelCount,
                                       tStatus2& status);
void addInputTiming(tPluggedModule& module, tTask& task, tInputMode mode, tStatus2& status);

/// A scan list over these channels at 10 V.
void fillScanList(tSequence<tChannelInterfaceEntry>& entries, const std::vector<u32>& channels);

/// Adds the channel supervisor of a scanning family such as "Brisa", whose settings need only their own fields filled.
template <class tSettings>
void addScanChannels(tPluggedModule& module, tTask& task, const std::string& family, tSettings& settings,
                     const std::vector<u32>& channels, tStatus2& status) {
  fillScanList(settings.data.entries, channels);
  settings.common.identifier = module.identifier("ChannelInterface");
  const std::string settingsClass = "t" + family + "ChannelInterfaceSettings";
  addSupervisor(task, channelSupervisorClass("t" + family + "ChannelInterfacePrimitive", settingsClass), settingsClass,
                settings, status);
}

}  // namespace host
