#pragma once

#include "host/task_steps.h"
#include "settings/dac_settings.h"
#include "settings/output_settings.h"

// The parts of an output task on the timing controller's analog-output engine. Each function answers settings that
// work as they are, with the links between them in place. The transfer is added to a task before the timing.
namespace host {

/// Of the timed tasks, in the timer's ticks: a millisecond.
inline constexpr u32 kUpdateTicks = 100'000;

tAORefactorDACSettings dacSettings(const tPluggedModule& module, const std::vector<u32>& channels);
/// So many samples out of the FIFO.
tOutputTimingControllerSettings bufferedTiming(const tPluggedModule& module, const std::vector<u32>& channels,
                                               u32 samples);
/// An endless clock that leaves the FIFO alone.
tOutputTimingControllerSettings singlePointTiming(const tPluggedModule& module, const std::vector<u32>& channels);

tAOImmedTransferSettings onDemandOutput();
tOutputFIFOTransferSettings bufferedOutput(const std::vector<u32>& channels);
tOutputHWTSPControllerSettings singlePointOutput(const tPluggedModule& module, const std::vector<u32>& channels);

// Each adds the supervisor that takes those settings; null on failure.
iPrimitiveSupervisor* addOutput(tTask& task, const tAORefactorDACSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addOutput(tTask& task, const tOutputTimingControllerSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addOutput(tTask& task, const tAOImmedTransferSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addOutput(tTask& task, const tOutputFIFOTransferSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addOutput(tTask& task, const tOutputHWTSPControllerSettings& settings, tStatus2& status);

/// Writes through a connected task's transfer supervisor, and answers the number of samples taken.
u32 writeSamples(iPrimitiveSupervisor* transfer, u32 count, std::span<const i16> codes, tStatus2& status,
                 u32 timeoutMs = 1000);

}  // namespace host
