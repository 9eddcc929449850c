#pragma once

#include "host/resampling_task.h"
#include "settings/channel_settings.h"
#include "settings/input_transfer_settings.h"
#include "settings/timing_settings.h"

// The settings and supervisors of tasks on Falun and on the modules with the 8676's FPGA.
namespace host {

/// These inputs, in the model's first range, on one synchronizer.
tPXIe_8676AIChannelConfigSettings inputChannels8676(tPluggedModule& module, const std::vector<u32>& inputs);
// One output that plays a stream, on the synchronizer of its own number.
tPXIe_8676AOChannelConfigSettings outputChannel8676(tPluggedModule& module, u32 output);
tFalunChannelConfigSettings outputChannelFalun(tPluggedModule& module, u32 output);
tFalunCalAITimingEngineSettings calInputFalun(tPluggedModule& module);
tPXIe_8676InternalStreamSettings internalStream8676(tPluggedModule& module,
                                                    const std::vector<tInternalStreamChannel>& sources);

iPrimitiveSupervisor* addSupervisor(tTask& task, const tPXIe_8676AIChannelConfigSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addSupervisor(tTask& task, const tPXIe_8676AOChannelConfigSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addSupervisor(tTask& task, const tFalunChannelConfigSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addSupervisor(tTask& task, const tFalunCalAITimingEngineSettings& settings, tStatus2& status);
iPrimitiveSupervisor* addSupervisor(tTask& task, const tPXIe_8676InternalStreamSettings& settings, tStatus2& status);

/// An endless run of one output. It joins the task before the channels do.
iPrimitiveSupervisor* addOutputTiming(tPluggedModule& module, tTask& task, u32 output, tStatus2& status,
                                      i32 engine = kAnyEngine);

}  // namespace host
