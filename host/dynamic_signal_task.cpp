#include "host/dynamic_signal_task.h"

#include "primitives/fifo/table_fifo_adapter.h"

namespace host {
namespace {

/// In the 8676's channel masks the outputs follow the two inputs.
constexpr u32 kFirstOutputBit = 2;
constexpr i32 kStreamingOutputMode = 0;

}  // namespace

tPXIe_8676AIChannelConfigSettings inputChannels8676(tPluggedModule& module, const std::vector<u32>& inputs) {
  tPXIe_8676AIChannelConfigSettings settings;
  fillHeadAndTail(settings.data.head, settings.data.tail, inputs);
  settings.data.channelRecords.append(synchronizerRecord(0, inputs));
  for (const u32 input : inputs) {
    settings.data.entries.append(
        {.channel = input, .channelConfiguration = 1, .range = module.caps.ranges.front().range});
  }
  settings.common.identifier = module.identifier("ChannelInterface");
  return settings;
}

tPXIe_8676AOChannelConfigSettings outputChannel8676(tPluggedModule& module, u32 output) {
  tPXIe_8676AOChannelConfigSettings settings;
  settings.data.head.channelMask = maskOf({kFirstOutputBit + output});
  settings.data.channelRecords.append(synchronizerRecord(output, {0}));
  settings.data.entries.append({.channel = output, .mode = kStreamingOutputMode});
  settings.common.identifier = module.identifier("AOChannelInterface");
  return settings;
}

tFalunChannelConfigSettings outputChannelFalun(tPluggedModule& module, u32 output) {
  tFalunChannelConfigSettings settings;
  settings.data.head.channelMask = maskOf({output});
  settings.data.channelRecords.append(synchronizerRecord(output, {output}));
  settings.data.entries.append({.channel = output, .mode = kStreamingOutputMode});
  settings.common.identifier = module.identifier("ChannelInterface");
  return settings;
}

tFalunCalAITimingEngineSettings calInputFalun(tPluggedModule& module) {
  tFalunCalAITimingEngineSettings settings;
  settings.data.timingPart.mode = kInputTimingMode;
  settings.data.timingPart.firstChannels.append(0);
  settings.data.channelConfiguration = 16;
  settings.identifiers.timingEngines = module.identifier("AOTiming");
  settings.identifiers.calibrationEngine = module.identifier("AITimingController", 1);
  return settings;
}

tPXIe_8676InternalStreamSettings internalStream8676(tPluggedModule& module,
                                                    const std::vector<tInternalStreamChannel>& sources) {
  tPXIe_8676InternalStreamSettings settings;
  settings.data.channels.assign(sources);
  settings.link.identifier = module.identifier("RawDataPrim");
  return settings;
}

iPrimitiveSupervisor* addSupervisor(tTask& task, const tPXIe_8676AIChannelConfigSettings& settings, tStatus2& status) {
  constexpr char kSettings[] = "tPXIe_8676AIChannelConfigSettings";
  return addSupervisor(task, channelSupervisorClass("tPXIe_8676AIChannelConfigPrimitive", kSettings), kSettings,
                       settings, status);
}

iPrimitiveSupervisor* addSupervisor(tTask& task, const tPXIe_8676AOChannelConfigSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tPXIe_8676AOChannelInterfaceSupervisor", "tPXIe_8676AOChannelConfigSettings", settings,
                       status);
}

iPrimitiveSupervisor* addSupervisor(tTask& task, const tFalunChannelConfigSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tFalunChannelInterfaceSupervisor", "tFalunChannelConfigSettings", settings, status);
}

iPrimitiveSupervisor* addSupervisor(tTask& task, const tFalunCalAITimingEngineSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tFalunCalAITimingEngineSupervisor", "tFalunCalAITimingEngineSettings", settings, status);
}

iPrimitiveSupervisor* addSupervisor(tTask& task, const tPXIe_8676InternalStreamSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tPXIe_8676InternalStreamSupervisor", "tPXIe_8676InternalStreamSettings", settings,
                       status);
}

iPrimitiveSupervisor* addOutputTiming(tPluggedModule& module, tTask& task, u32 output, tStatus2& status, i32 engine) {
  tVibrexTimingEngineData timing = resamplingTiming({output});
  timing.timingPart.mode = timing.tailBlock.mode = kOutputTimingMode;
  return addEngineTiming(task, resamplingTimingSupervisorClass(), module.identifier("AOTiming", engine), timing,
                         status);
}

}  // namespace host
