/*
 * Supplies the pieces that the resampling families share: channel masks, default timing,
 * synchronizer records, and the transfer and timing supervisors. The functions that build data
 * only fill values, while the add functions attach supervisors to a task.
 */
#include "host/resampling_task.h"

#include "primitives/clocks/pll.h"
#include "primitives/translators/channel_translators.h"

namespace host {

u32 maskOf(const std::vector<u32>& channels) {
  u32 mask = 0;
  // Channels 0, 3 and 5 give 1 + 8 + 32 = 0x29. A repeated channel changes nothing, and numbers
  // must stay below 32 for the shift to be defined.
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
  // Keeps the order of the list and any repeats, unlike the mask.
  for (const u32 channel : channels) record.entries.append({.channel = channel});
  return record;
}

void fillHeadAndTail(tChannelHead& head, tChannelTail& tail, const std::vector<u32>& channels) {
  head.channelMask = maskOf(channels);
  tail.mode = kNoAnalogTrigger;
}

iPrimitiveSupervisor* addResamplingTransfer(tTask& task, u32 channelCount, tStatus2& status,
                                            const std::string& engineClass) {
  // The true asks for a clocked transfer, the argument that tMorvikInput derives from its mode.
  return addEngineTransfer(task, engineClass, channelCount, true, status);
}

std::string resamplingTimingSupervisorClass() { return engineSupervisorClass(kResamplingEngine); }

iPrimitiveSupervisor* addResamplingTiming(tPluggedModule& module, tTask& task, const tVibrexTimingEngineData& timing,
                                          tStatus2& status, const std::string& supervisorClass, u32 secondPeerID) {
  // Leaves the choice of engine open by passing kAnyEngine as the identifier's number.
  return addEngineTiming(task, supervisorClass, module.identifier("AITimingController", kAnyEngine), timing, status,
                         secondPeerID);
}

}  // namespace host
