#include "host/eskarel_task.h"

#include "primitives/fifo/table_fifo_adapter.h"

namespace host {

tEskarelInput::tEskarelInput(tPluggedModule& module, tInputMode mode, const std::vector<u32>& channelList,
                             tStatus2& status)
    : module(module), mode(mode) {
  channels.common.identifier = module.identifier("ChannelInterface");
  if (channels.data.entryGroups.resize(module.caps.channelCount)) {
    for (const u32 channel : channelList) channels.data.entryGroups[channel].append({}, status, tOrigin::here());
  }
  reportFailure(channels.data, status, tOrigin::here());

  timing.parameters.identifier = module.identifier("AITimingController");
  timing.setRuntimePrimitiveID(kTimingID, status);
  timing.data.inputTiming = inputTiming(mode);
  timing.data.startMode = mode == tInputMode::kOnDemand;
  timing.data.timingPart.mode = kInputTimingMode;
  for (const u32 channel : channelList) timing.data.timingPart.firstChannels.append(channel, status, tOrigin::here());
}

iPrimitiveSupervisor* tEskarelInput::addTo(tTask& task, tStatus2& status) const {
  const std::string channelSettings = "tEskarelChannelConfigSettings";
  addSupervisor(task, channelSupervisorClass("tEskarelChannelConfigPrimitive", channelSettings), channelSettings,
                channels, status);
  iPrimitiveSupervisor* const transfer =
      addInputTransfer(module, task, mode, timing.data.timingPart.firstChannels.size(), status);
  addSupervisor(task, "tEskarelInputTimingControllerSupervisor", "tEskarelTimingSettings", timing, status);
  return transfer;
}

}  // namespace host
