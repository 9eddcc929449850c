/*
 * Registers the family of tPXIe_8535Driver with an input task for two modes. The task adds
 * channels, transfer and timing in turn, all from one channel list, and acquire runs it. The mode
 * reaches both the transfer and the timing.
 */
#include "model/recipes/pxie_8535.h"

#include "host/controller_input.h"
#include "primitives/fifo/table_fifo_adapter.h"
#include "settings/channel_settings.h"
#include "settings/timing_settings.h"

namespace host {
namespace {

void addChannels(tPluggedModule& module, tTask& task, const std::vector<u32>& channels, tStatus2& status) {
  tPXIe_8535ChannelConfigSettings settings;
  for (const u32 channel : channels) {
    // Every channel gets the same range, from 0 to 5 volts.
    settings.data.entries.append({.channel = channel, .range = {{0, 0, kUnitVolts}, {5, 0, kUnitVolts}}});
  }
  settings.common.identifier = module.identifier("ChannelInterface");
  // One string serves twice, to choose the supervisor's class and to name the settings it is
  // given, so the two stay matched.
  const std::string settingsClass = "tPXIe_8535ChannelConfigSettings";
  addSupervisor(task, channelSupervisorClass("tPXIe_8535ChannelConfigPrimitive", settingsClass), settingsClass,
                settings, status);
}

void addTiming(tPluggedModule& module, tTask& task, tInputMode mode, const std::vector<u32>& channels,
               tStatus2& status) {
  tPXIe_8535TimingSettings settings;
  settings.data.inputTiming = inputTiming(mode);
  // Copied from the input timing, so it has to follow the line that fills that in.
  settings.data.startMode = settings.data.inputTiming.softwareTimed;
  settings.data.timingPart.mode = kInputTimingMode;
  // The channels are appended in list order, the order in which addChannels makes its entries.
  for (const u32 channel : channels) settings.data.timingPart.firstChannels.append(channel);
  settings.parameters.identifier = module.identifier("AITimingController");
  settings.setRuntimePrimitiveID(kTimingID, status);
  addSupervisor(task, "tPXIe_8535InputTimingControllerSupervisor", "tPXIe_8535TimingSettings", settings, status);
}

template <tInputMode kMode>
tSamples runTask(tPluggedModule& module, tStatus2& status) {
  const std::vector<u32> channels = {0, 9, 31};
  tTask task;
  addChannels(module, task, channels, status);
  // The transfer is told only the number of channels, three here; which ones they are comes from
  // the other two steps.
  iPrimitiveSupervisor* const transfer = addInputTransfer(module, task, kMode, channels.size(), status);
  addTiming(module, task, kMode, channels, status);
  return acquire(module, task, transfer, channels, status);
}

// This family also states its own BAR size and that it refuses a reboot, besides its board and
// tasks.
const tFamilyRegistration k8535({
    .driverClass = "tPXIe_8535Driver",
    .barSize = model::k8535BarSize,
    .buildBoard = [](model::tBoard& board, const tDeviceCaps&) { model::build8535(board); },
    .tasks = {{"on demand", runTask<tInputMode::kOnDemand>}, {"single point", runTask<tInputMode::kSinglePoint>}},
    .refusesReboot = true,
});

}  // namespace
}  // namespace host
