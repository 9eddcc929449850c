/*
 * Prepares an input task in which each channel has a synchronizer to itself, then adds the
 * transfer, timing and channel supervisors in that order. The timing supervisor finds the channel
 * one through kChannelsID, which both must carry.
 */
#include "host/orlan_task.h"

namespace host {

tOrlanInput::tOrlanInput(tPluggedModule& module, bool clocked, const std::vector<u32>& channelList, tStatus2& status)
    : module(module), channelCount(channelList.size()), timing(resamplingTiming(channelList)) {
  timing.softwareTimed = !clocked;
  // Assumed: a bit for each channel.
  timing.tailBlock.orlanModeWord = maskOf(channelList);

  tOrlanChannelConfigData& data = channels.data;
  fillHeadAndTail(data.head, data.tail, channelList);
  // Copies the mask that fillHeadAndTail has just made, so it must follow that call.
  data.head.secondMask = data.head.channelMask;
  for (const u32 channel : channelList) {
    data.entries.append({.channel = channel,
                         .setting = {.kind = tWordPairShorts::kNone},
                         .parameter = tOrlanChannelEntry::kNoParameter,
                         .range = {{-10, 0, kUnitVolts}, {10, 0, kUnitVolts}}});
    // Channels 2 and 5 give records with index 2 and 5, each holding one channel, and each gets
    // its own empty dual list.
    data.lists.channelRecords.append(synchronizerRecord(channel, {channel}));
    data.lists.dualLists.append({});
  }
  channels.common.identifier = module.identifier("ChannelInterface");
  channels.common.timingEngineID = kTimingID;
  channels.setRuntimePrimitiveID(kChannelsID, status);
  reportFailure(data, status, tOrigin::here());
}

iPrimitiveSupervisor* tOrlanInput::addTo(tTask& task, tStatus2& status) {
  iPrimitiveSupervisor* const transfer =
      addEngineTransfer(task, "tOrlanVibrexTimingEnginePrimitive", channelCount, timing.softwareTimed == 0, status);
  addResamplingTiming(module, task, timing, status, "tOrlanVibrexTimingEngineSupervisor", kChannelsID);
  addSupervisor(task, "tOrlanChannelInterfaceSupervisor", "tOrlanChannelConfigSettings", channels, status);
  return transfer;
}

}  // namespace host
