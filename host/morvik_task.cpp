/*
 * Prepares the timing and channel settings of an input task for one of three modes, then adds its
 * supervisors. The mode picks the synchronizer, the kind of transfer and whether software does the
 * timing. The settings stay open to change between construction and addTo.
 */
#include "host/morvik_task.h"

namespace host {

tMorvikInput::tMorvikInput(tPluggedModule& module, tMode mode, const std::vector<u32>& channelList, tStatus2& status)
    : module(module), mode(mode), channelCount(channelList.size()), timing(resamplingTiming(channelList)) {
  const bool singlePoint = mode == kSinglePoint;
  // Only on-demand tasks are software-timed; a single-point task keeps the hardware timing set by
  // resamplingTiming.
  timing.softwareTimed = mode == kOnDemand;

  tMorvikChannelConfigData& data = channels.data;
  fillHeadAndTail(data.head, data.tail, channelList);
  for (const u32 channel : channelList) data.entries.append({.channel = channel});
  // The flag serves as the index: 1 for a single-point task, 0 for the others. It matches the
  // choice of identifier below.
  data.channelRecords.append(synchronizerRecord(singlePoint, channelList));
  channels.synchronizerIdentifiers.append(
      module.identifier(singlePoint ? "ResamplingVibrexDspHWTSP" : "ResamplingVibrexDspBuffered"));
  channels.common.identifier = module.identifier("ChannelInterface");

  if (singlePoint) {
    tDualListRecord lowpass{.enable = 1};
    lowpass.secondList.assign(std::vector<u32>{0xA0, 0xA1, 0xA2});
    lowpass.firstList.assign(std::vector<u32>{0xB0, 0xB1});
    data.dualLists.append(std::move(lowpass));
  }
  // Comes after the last append, so that it covers every list in the data.
  reportFailure(data, status, tOrigin::here());
}

iPrimitiveSupervisor* tMorvikInput::addTo(tTask& task, tStatus2& status) {
  // Transfer, timing, channels: the engine's commit would otherwise reset what the channels'
  // commit sets up.
  iPrimitiveSupervisor* const transfer =
      mode == kSinglePoint ? addInputTransfer(module, task, tInputMode::kSinglePoint, channelCount, status)
                           : addEngineTransfer(task, kResamplingEngine, channelCount, mode == kClocked, status);
  addResamplingTiming(module, task, timing, status, "tMorvikVibrexTimingEngineSupervisor");
  addSupervisor(task,
                "tResamplingVibrexChannelInterfaceSupervisor<nQelPellam100::tMorvikChannelConfigPrimitive,"
                "nQelVarnel100::tMorvikChannelConfigSettings>",
                "tMorvikChannelConfigSettings", channels, status);
  return transfer;
}

}  // namespace host
