#pragma once

#include "host/resampling_task.h"
#include "settings/channel_settings.h"

// The parts of a task on a Kelvor module. Its channels are added before its timing: their commit tells the timing
// supervisor how long to hold off.
namespace host {

// The assignment words that leave the choice of DSP synchronizers to the pool.
inline constexpr u32 kKelvorLowerHalf = 0x1F;
inline constexpr u32 kKelvorUpperHalf = 0xF1;

/// These channels, eight to a synchronizer, with every bank that they need.
tKelvorChannelConfigSettings kelvorChannels(tPluggedModule& module, const std::vector<u32>& channels,
                                            u32 assignment = kKelvorLowerHalf);

iPrimitiveSupervisor* addKelvorChannels(tTask& task, const tKelvorChannelConfigSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addKelvorTiming(tPluggedModule& module, tTask& task, const std::vector<u32>& channels,
                                      tStatus2& status);
iPrimitiveSupervisor* addKelvorTiming(tPluggedModule& module, tTask& task, const tVibrexTimingEngineData& timing,
                                      tStatus2& status);

/// The whole of a task that reads the cold junction.
iPrimitiveSupervisor* addKelvorColdJunction(tPluggedModule& module, tTask& task, tStatus2& status);

}  // namespace host
