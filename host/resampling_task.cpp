#include "host/resampling_task.h"

#include "primitives/clocks/pll.h"
#include "primitives/translators/channel_translators.h"
#include "settings/input_transfer_settings.h"
#include "settings/timing_settings.h"

namespace host {

u32 maskOf(const std::vector<u32>& channels) {
  u32 mask = 0;
  for (const u32 channel : channels) mask |= 1u << channel;
  return mask;
}

tVibrexTimingEngineData resamplingTiming(const std::vector<u32>& channels) {
  constexpr i32 kInput = 2;
  tVibrexTimingEngineData timing;
  timing.softwareTimed = 0;
  timing.continuous = 1;
  timing.timingPart.mode = kInput;
  timing.timingPart.firstChannels.assign(channels);
  timing.tailBlock.mode = kInput;
  timing.tailBlock.pllValue = kDefaultPLLSetting;
  return timing;
}

tDspSynchronizerRecord synchronizerRecord(u32 index, const std::vector<u32>& channels) {
  tDspSynchronizerRecord record;
  record.index = index;
  for (const u32 channel : channels) record.entries.append({.channel = channel});
  return record;
}

void fillHeadAndTail(tChannelHead& head, tChannelTail& tail, const std::vector<u32>& channels) {
  head.channelMask = maskOf(channels);
  tail.mode = kNoAnalogTrigger;
}

iPrimitiveSupervisor* addResamplingTransfer(tTask& task, u32 channelCount, tStatus2& status,
                                            const std::string& engineClass) {
  // The event of mode 0 comes only at the end of a count, which an endless run never reaches.
  constexpr i32 kYieldWhileEmpty = 2;
  tInputImmediateTransferSettings settings;
  settings.data = {
      .waitMode = kYieldWhileEmpty, .channelCount = channelCount, .sampleStride = sizeof(u32), .hardwareTimed = 1};
  settings.link.linkedSupervisorID = kTimingID;
  const std::string engine = "nQelPellam100::" + engineClass;
  return addSupervisor(task,
                       "tVibrexTimingEngineImmediateTransferSupervisor<"
                       "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<" +
                           engine + ">," + engine + ">",
                       "tInputImmediateTransferSettings", settings, status);
}

std::string resamplingTimingSupervisorClass() {
  return std::string("tVibrexTimingEngineSupervisor<nQelPellam100::") + kResamplingEngine + ">";
}

iPrimitiveSupervisor* addResamplingTiming(tPluggedModule& module, tTask& task, const tVibrexTimingEngineData& timing,
                                          tStatus2& status, const std::string& supervisorClass, u32 secondPeerID) {
  tVibrexTimingEngineSettings settings;
  settings.data = timing;
  reportFailure(timing, status);
  settings.parameters.identifier = module.identifier("AITimingController", kAnyEngine);
  settings.parameters.secondPeerID = secondPeerID;
  settings.setRuntimePrimitiveID(kTimingID, status);
  return addSupervisor(task, supervisorClass, "tVibrexTimingEngineSettings", settings, status);
}

}  // namespace host
