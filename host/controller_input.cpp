#include "host/controller_input.h"

#include "settings/input_transfer_settings.h"
#include "settings/timing_settings.h"

namespace host {

tInputTimingData inputTiming(tInputMode mode) {
  constexpr u32 kTicksPerMillisecond = 100'000;
  if (mode == tInputMode::kOnDemand) return {};
  return {.word3 = 3,
          .word4 = 5,
          .sampleMode = 1,
          .word11 = kTicksPerMillisecond,
          .word12 = kTicksPerMillisecond,
          .softwareTimed = 0};
}

iPrimitiveSupervisor* addInputTransfer(tPluggedModule& module, tTask& task, tInputMode mode, u32 channelCount,
                                       tStatus2& status) {
  if (mode == tInputMode::kSinglePoint) {
    tInputHWTSPControllerSettings settings;
    settings.data = {.valueBytes = sizeof(u32), .valuesPerSample = channelCount, .sampleWaitMode = 0};
    settings.link.identifier = module.identifier("InputHWTSPControllerPrimitive");
    return addSupervisor(task, "tInputHWTSPControllerSupervisor", "tInputHWTSPControllerSettings", settings, status);
  }
  tInputImmediateTransferSettings settings;
  settings.data = {.waitMode = 0, .channelCount = channelCount, .sampleStride = sizeof(u32)};
  settings.link.linkedSupervisorID = kTimingID;
  settings.link.primitiveClassName = "nQelVarnel100::tInputImmediateTransferPrimitiveFactory";
  return addSupervisor(task, "tInputImmediateTransferSupervisor", "tInputImmediateTransferSettings", settings, status);
}

void addInputTiming(tPluggedModule& module, tTask& task, tInputMode mode, tStatus2& status) {
  tInputTimingControllerSettings settings;
  settings.data = inputTiming(mode);
  settings.parameters.identifier = module.identifier("AITimingController");
  settings.setRuntimePrimitiveID(kTimingID, status);
  addSupervisor(task, "tInputTimingControllerSupervisor", "tInputTimingControllerSettings", settings, status);
}

void fillScanList(tSequence<tChannelInterfaceEntry>& entries, const std::vector<u32>& channels) {
  for (const u32 channel : channels) {
    entries.append({.channel = static_cast<u8>(channel),
                    .channelConfiguration = 1,
                    .range = {{-10, 0, kUnitVolts}, {10, 0, kUnitVolts}}});
  }
}

}  // namespace host
