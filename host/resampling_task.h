#pragma once

#include "host/controller_input.h"
#include "host/engine_input.h"
#include "settings/records/channel_common.h"
#include "settings/records/timing_engine_data.h"
#include "settings/records/vibrex_channel_data.h"

// The parts of an input task on a resampling timing engine. A task's supervisors are added in the order transfer,
// timing, channels: the engine's commit resets what the channels' commit then sets up.
namespace host {

inline constexpr char kResamplingEngine[] = "tResamplingVibrexTimingEnginePrimitive";
/// As the number of an engine's identifier: whichever is free.
inline constexpr i32 kAnyEngine = -1;

u32 maskOf(const std::vector<u32>& channels);

/// An endless, hardware-timed run over these channels that starts by command.
tVibrexTimingEngineData resamplingTiming(const std::vector<u32>& channels);

/// A record that gives a synchronizer these channels.
tDspSynchronizerRecord synchronizerRecord(u32 index, const std::vector<u32>& channels);

/// The task-manager words for these channels, and no analog trigger.
void fillHeadAndTail(tChannelHead& head, tChannelTail& tail, const std::vector<u32>& channels);

/// A transfer that reads the FIFO of the task's engine, whose class is `engineClass`.
iPrimitiveSupervisor* addResamplingTransfer(tTask& task, u32 channelCount, tStatus2& status,
                                            const std::string& engineClass = kResamplingEngine);

/// "tVibrexTimingEngineSupervisor<...>" over the resampling engine.
std::string resamplingTimingSupervisorClass();

/// `secondPeerID` is the channel supervisor's, for the families whose timing supervisor looks for it.
iPrimitiveSupervisor* addResamplingTiming(tPluggedModule& module, tTask& task, const tVibrexTimingEngineData& timing,
                                          tStatus2& status,
                                          const std::string& supervisorClass = resamplingTimingSupervisorClass(),
                                          u32 secondPeerID = kNoRuntimePrimitiveID);

}  // namespace host
