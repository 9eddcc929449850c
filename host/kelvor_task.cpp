/*
 * Splits a channel list into groups of eight, one for each DSP synchronizer, and builds the
 * channel, timing and cold junction supervisors of a task. The channel settings and the timing
 * supervisor are tied by a shared runtime identifier, so both must come from the functions here.
 */
#include "host/kelvor_task.h"

#include <algorithm>
#include <set>

#include "settings/input_transfer_settings.h"

namespace host {
namespace {

// Set on the channel settings and passed to the timing supervisor as its second peer, so both uses
// must stay equal. It differs from the timing engine's own identifier.
constexpr u32 kChannelsID = kTimingID + 1;
constexpr size_t kGroupSize = 8;  // of a bank's channels, and of a synchronizer's lanes

}  // namespace

tKelvorChannelConfigSettings kelvorChannels(tPluggedModule& module, const std::vector<u32>& channels, u32 assignment) {
  tKelvorChannelConfigSettings settings;
  tKelvorChannelConfigData& data = settings.data;
  fillHeadAndTail(data.head, data.tail, channels);
  // Holds the assignment word here, not a second mask of channels.
  data.head.secondMask = assignment;

  // Ten channels make two groups: synchronizer 0 takes positions 0 to 7, synchronizer 1 takes
  // positions 8 and 9. An empty list makes none.
  for (size_t first = 0; first < channels.size(); first += kGroupSize) {
    const u32 dsp = first / kGroupSize;
    tKeyedWordList lanes{.key = dsp};
    std::vector<u32> slots;
    for (u32 slot = 0; slot < std::min(kGroupSize, channels.size() - first); ++slot) {
      lanes.words.append(channels[first + slot]);
      // The entry's slot counts through the whole list, while the synchronizer's restarts in each
      // group: position 9 has slot 9 here and slot 1 on synchronizer 1.
      data.entries.append({.channel = channels[first + slot], .slot = static_cast<u32>(first + slot)});
      slots.push_back(slot);
    }
    data.channelRecords.append(synchronizerRecord(dsp, slots));
    data.wordLists.append(std::move(lanes));
    data.listGroups.append({.key = dsp});
  }

  // Banks follow channel numbers, not list positions: channels 0, 3 and 9 share one synchronizer
  // but need banks 0 and 1. The set drops repeats.
  std::set<u32> banks;
  for (const u32 channel : channels) banks.insert(channel / kGroupSize);
  for (const u32 bank : banks) data.pairs.append({.bank = bank});

  settings.common.identifier = module.identifier("ChannelInterface");
  settings.common.timingEngineID = kTimingID;
  tStatus2 cannotFail;
  settings.setRuntimePrimitiveID(kChannelsID, cannotFail);
  return settings;
}

iPrimitiveSupervisor* addKelvorChannels(tTask& task, const tKelvorChannelConfigSettings& settings, tStatus2& status) {
  return addSupervisor(task, "tKelvorChannelInterfaceSupervisor", "tKelvorChannelConfigSettings", settings, status);
}

iPrimitiveSupervisor* addKelvorTiming(tPluggedModule& module, tTask& task, const std::vector<u32>& channels,
                                      tStatus2& status) {
  return addKelvorTiming(module, task, resamplingTiming(channels), status);
}

iPrimitiveSupervisor* addKelvorTiming(tPluggedModule& module, tTask& task, const tVibrexTimingEngineData& timing,
                                      tStatus2& status) {
  return addResamplingTiming(module, task, timing, status, "tKelvorVibrexTimingEngineSupervisor", kChannelsID);
}

iPrimitiveSupervisor* addKelvorColdJunction(tPluggedModule& module, tTask& task, tStatus2& status) {
  tInputImmediateTransferSettings settings;
  settings.data = {.channelCount = 1, .sampleStride = sizeof(i32)};
  settings.link.identifier = module.identifier("PXIe_VX_Accessory");
  return addSupervisor(task, "tKelvorCJCImmediateTransferSupervisor", "tInputImmediateTransferSettings", settings,
                       status);
}

}  // namespace host
