/*
 * Reserves a task's ADC banks and DSP synchronizers together with its channels, programs them and
 * passes control codes on to them. Configuring before the reservation derives a demand from the
 * settings' head, and that demand sets how many elements of the bank and synchronizer arrays are
 * in use. Where the pool picks the synchronizers, applying the settings first rewrites the stored
 * ones, so later lane lookups see the granted placement. A commit gathers the changed lanes from
 * channels, banks and synchronizers and gives the longest settling delay to the timing supervisor
 * found while linking.
 */
#include "supervisors/channels/kelvor_channel_supervisor.h"
#include "frame/class_instances.h"

#include <algorithm>

#include "frame/rollback.h"
#include "supervisors/identifiers/resource_name.h"
#include "supervisors/timing/kelvor_engine_supervisor.h"

namespace nQelVarnel100 {
namespace {

using tSelf = tKelvorChannelInterfaceSupervisor;

constexpr tOrigin at(u32 line) { return {kKelvorChannelSupervisorSource, line}; }
// The remainder is taken before the shift, so the shift stays below the width of u32: 35 gives bit
// 3.
constexpr u32 bitOf(u32 number) { return 1u << number % 32; }

}  // namespace

tSelf::tKelvorChannelInterfaceSupervisor() : tImplements(at(397)) {}

void tSelf::checkSettings(const tKelvorChannelConfigSettings& offered, tStatus2& status) {
  const tKelvorChannelConfigData& data = offered.data;
  data.checkContainers(status);
  const std::optional<tKelvorDemand> demand = tKelvorDemand::of(data.head);
  // renewIdentifiers reads one record for each named synchronizer, so the counts must match
  // exactly: 16 channels need 2 records.
  const bool lacksRecords = demand && demand->isExplicit && data.channelRecords.size() != demand->dspCount();

  if (isReserved()) {
    // An empty demand also differs from demand_, so a head that yields none is refused here too.
    if (demand != demand_ || lacksRecords) setTStatus2(status, kBadState, at(98));
    if (!demand_.isExplicit) checkAssignable(data, demand_.dspCount(), status);
  } else if (!demand) {
    setTStatus2(status, kBadState, at(505));
  } else if (lacksRecords) {
    setTStatus2(status, kBadState, at(495));
  } else if (data.pairs.size() < demand->bankCount()) {
    // renewIdentifiers reads one pair for each bank, so fewer pairs than banks would take it past
    // the end of the list. Surplus pairs are accepted.
    setTStatus2(status, kBadState, at(__LINE__));
  }
}

void tSelf::onConfigure(tStatus2& status) {
  if (!isReserved()) renewIdentifiers(status);
  tChannelSupervisor::onConfigure(status);
}

// Rebuilds the companion list from the stored settings. demand_ has to be set first, because
// banks() and dsps() take their lengths from it, and identifier_ before the loops, because the
// companions are named with its GUID.
void tSelf::renewIdentifiers(tStatus2& status) {
  settings().checkContainers(status);
  if (status.isFatal()) return;
  const tKelvorChannelConfigData& data = settings().data;
  demand_ = tKelvorDemand::of(data.head).value_or(demand_);  // checkSettings lets only heads with a demand pass
  identifier_ = settings().common.identifier;
  channelMask_.setMask(demand_.channels);
  identifier_.setNextIdentifier(&channelMask_, status);

  companions_.clear();
  for (size_t i = 0; i < banks().size(); ++i) {
    banks_[i].claim.setSets({0}, status);
    banks_[i].claim.setOwner(demand_.half);
    addCompanion(banks_[i], tResourceName::kPXIe_VX_AdcBank, data.pairs[i].bank, status);
  }
  for (size_t i = 0; i < dsps().size(); ++i) {
    dsps_[i].claim.setIndex(demand_.isExplicit ? static_cast<i32>(data.channelRecords[i].index)
                                               : tMutableNumberIdentifier::kAnyIndex);
    // The number in the name is 0 for each synchronizer; the claim chained to the identifier says
    // which index is wanted.
    addCompanion(dsps_[i], tResourceName::kResamplingVibrexDsp, 0, status);
  }
  // Half a list must not be reserved.
  if (status.isFatal()) identifier_ = {};
}

void tSelf::addCompanion(auto& companion, tResourceName name, u32 number, tStatus2& status) {
  nameResource(companion.identifier, identifier_.getGUID(), name, number, status);
  companion.identifier.setNextIdentifier(&companion.claim, status);
  companion.reserver.aim(companion.identifier, runtimeFacade());
  companions_.append(companion.reserver, status);
}

void tSelf::applySettings(tKelvorChannelConfigPrimitive& primitive, tStatus2& status) {
  tKelvorChannelConfigData& data = settings().data;
  // The grant has to be worked in before anything is programmed, since the loops below send the
  // rewritten records to the synchronizers.
  if (!demand_.isExplicit) {
    std::array<u32, kMaxCompanions> granted{};
    std::ranges::transform(dsps(), granted.begin(), [](const tDsp& dsp) { return dsp.reserver.getGrantedIndex(); });
    assignDspSynchronizers(data, {granted.data(), dsps().size()}, demand_.half, status);
  }
  tChannelSupervisor::applySettings(primitive, status);

  // checkSettings does not compare the pairs with the banks while reserved, so the shorter length
  // decides; a bank without a pair gets no new settings.
  for (size_t i = 0; i < std::min(banks().size(), data.pairs.size()); ++i) {
    banks_[i].primitive()->setSettings(data.pairs[i], status);
  }
  for (size_t i = 0; i < std::min({dsps().size(), data.channelRecords.size(), data.listGroups.size()}); ++i) {
    dsps_[i].primitive()->setSettings(data.channelRecords[i], data.listGroups[i].records, status);
  }
}

void tSelf::onLink(iSupervisorLookup& peers, tStatus2& status) {
  const u32 id = settings().common.timingEngineID;
  if (id == kNoRuntimePrimitiveID) {
    setTStatus2(status, kBadState, at(116));
    return;
  }
  // commitSynchronization needs this peer later. If the lookup fails, the base is not linked.
  timingEngineSupervisor_ = peers.lookupSupervisor(id, status);
  if (status.isNotFatal()) tChannelSupervisor::onLink(peers, status);
}

void tSelf::onDisconnect(tStatus2&) {
  runDiscarded([&](tStatus2& step) { tChannelSupervisor::onDisconnect(step); });
}

// A failure takes the action back from the synchronizers alone: the banks have nothing to undo, and the channels keep
// what they have done.
void tSelf::onControl(const tControlRequest& request, tStatus2& status) {
  if (request.code == kControlGetChannelPositions && !isReserved()) setTStatus2(status, kResourceNotReserved, at(768));
  for (const tBank& bank : banks()) applyAction(request.code, bank.primitive(), status);
  // Counts the synchronizers that took the action. If the second of two fails, served is 1 and
  // only the first is undone; if the channels or handleCode fail, served is 2 and both are.
  size_t served = 0;
  for (const tDsp& dsp : dsps()) {
    applyAction(request.code, dsp.primitive(), status);
    if (status.isNotFatal()) ++served;
  }
  applyAction(request.code, primitive(), status);
  if (status.isNotFatal()) handleCode(request, status);

  if (status.isNotFatal()) return;
  for (const tDsp& dsp : dsps().first(served)) undoAction(request.code, *dsp.primitive(), stateMachine());
}

void tSelf::handleCode(const tControlRequest& request, tStatus2& status) {
  if (request.code == kActionCommit) {
    commitSynchronization(status);
  } else if (request.code == kControlGetChannelPositions) {
    answerPositions(request, status);
  } else if (!tResamplingChannelPolicy::handleControl(request, *primitive(), status)) {
    // handleControl returns false for a code it does not handle, but also for a kind of error that
    // the primitive does not know, so both end here.
    refuseUnlessSupported(request, status);
  }
}

void tSelf::commitSynchronization(tStatus2& status) {
  const u32 changedLanes = takeChangedLanes(status);
  u32 delay = 0;
  // The longest delay counts, not the sum: 12 and 40 give 40.
  for (const tDsp& dsp : dsps()) delay = std::max(delay, dsp.primitive()->getMaximumDelay(changedLanes, status));

  if (status.isFatal() || timingEngineSupervisor_ == nullptr) return;
  if (auto* const timing = checkedCast<tKelvorVibrexTimingEngineSupervisor>(timingEngineSupervisor_, status)) {
    timing->setHoldOffIntervals(delay, settings().data.dspTimingWord, status);
  }
}

/// The lanes whose filter must settle anew: its channel, that channel's bit or bank, or its tables have changed.
u32 tSelf::takeChangedLanes(tStatus2& status) {
  const tKelvorChannelConfigData& data = settings().data;
  data.checkContainers(status);
  u32 channels = 0;
  for (const tKeyedWordList& list : data.wordLists) {
    for (const u32 channel : list.words) channels |= bitOf(channel);
  }

  // Channels that appear in no word list are dropped, as they may have no lane to look up: changes
  // 0b0110 with listed channels 0b0011 leave 0b0010.
  u32 changedChannels = primitive()->getChangedChannels() & channels;
  for (const tBank& bank : banks()) changedChannels |= bank.primitive()->takeChangedChannels(channels, status);

  u32 lanes = primitive()->getChangedLanes();
  for (u32 channel = 0; channel < 32; ++channel) {
    // Channel and lane numbers differ, so the bit has to be moved: a changed channel 9 on lane 2
    // sets bit 2.
    if (changedChannels & bitOf(channel)) lanes |= bitOf(positionOfChannel(data, channel, status));
  }
  for (const tDsp& dsp : dsps()) lanes |= dsp.primitive()->getChangedLanes(status);
  return lanes;
}

// The in block holds a count and then that many channels; the out block gets the count, one lane
// for each channel and the head's secondMask. In 2, 5, 9 gives out 2, lane of 5, lane of 9, mask.
// The loop also ends when a read fails.
void tSelf::answerPositions(const tControlRequest& request, tStatus2& status) {
  const tKelvorChannelConfigData& data = settings().data;
  u32 count = 0;
  if (!request.needsOut(status) || !request.read(status, count)) return;
  request.write(status, count);
  for (u32 channel = 0; count != 0 && request.read(status, channel); --count) {
    request.write(status, positionOfChannel(data, channel, status));
  }
  request.write(status, data.head.secondMask);
}

}  // namespace nQelVarnel100
