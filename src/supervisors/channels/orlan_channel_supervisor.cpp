/*
 * Checks and applies the settings of Orlan channels and their DSP synchronizers, and guards the
 * link to the timing engine. Before the reservation, the record list decides which synchronizers
 * are asked for, one for each record. While reserved, the channel masks must stay as they were,
 * and a position in the lists ties a synchronizer to its record and its dual list.
 */
#include "supervisors/channels/orlan_channel_supervisor.h"

#include "supervisors/identifiers/resource_name.h"

namespace nQelVarnel100 {

void tOrlanChannelPolicy::checkBeforeReservation(const tSettings& offered, tStatus2& status) {
  checkContainers(offered.data, status);
  checkContainers(offered.data.lists, status);
  if (offered.data.entries.size() != offered.data.lists.channelRecords.size())
    setTStatus2(status, kBadState, {kSource, 293});
}

// The synchronizer records may change freely.
void tOrlanChannelPolicy::checkWhileReserved(const tSettings& offered, const tSettings& stored, tStatus2& status) {
  checkContainers(offered.data, status);
  checkContainers(offered.data.lists, status);
  const u32 reserved = stored.data.head.channelMask;
  const tChannelHead& head = offered.data.head;
  // Both offered masks are held against the one stored channelMask. With 0x0F stored, an offer of
  // channelMask 0x0F and secondMask 0xF0 is refused.
  if (head.channelMask != reserved || head.secondMask != reserved) setTStatus2(status, kBadState, {kSource, 88});
}

void tOrlanChannelPolicy::listSynchronizers(tIdentifierList& list, const tSettings& settings, tStatus2& status) {
  checkContainers(settings.data.lists, status);
  // Swapping with a fresh list drops the earlier entries, so a repeated call does not add to them.
  tIdentifierList().swap(list);
  for (const tDspSynchronizerRecord& record : settings.data.lists.channelRecords) {
    tGeneralIdentifier synchronizer;
    nameResource(synchronizer, settings.common.identifier.getGUID(), tResourceName::kResamplingVibrexDsp,
                 static_cast<i32>(record.index), status);
    list.append(std::move(synchronizer), status, {kSource, __LINE__});
  }
}

// A synchronizer for which either list has run out keeps what it has.
void tOrlanChannelPolicy::applyRecord(tSynchronizer& synchronizer, const tSettings& settings, size_t index,
                                      tStatus2& status) {
  const tOrlanChannelLists& lists = settings.data.lists;
  checkContainers(lists, status);
  if (index >= lists.channelRecords.size() || index >= lists.dualLists.size()) return;
  synchronizer.setSettings(lists.channelRecords[index], lists.dualLists[index], status);
}

void tOrlanChannelInterfaceSupervisor::link(iSupervisorLookup& peers, tStatus2& status) {
  const u32 engine = settings().common.timingEngineID;
  if (engine == kNoRuntimePrimitiveID) setTStatus2(status, kBadState, {tOrlanChannelPolicy::kSource, 106});
  if (status.isFatal()) return;
  // Only the status of the lookup matters here: an engine that cannot be found stops the linking
  // before the base takes part.
  peers.lookupSupervisor(engine, status);
  if (status.isNotFatal()) tImplements::link(peers, status);
}

void tOrlanChannelInterfaceSupervisor::onConnect(tStatus2& status) {
  // Mode 0 asks for no connection and is no error. With another mode, settings that do not want
  // counted events give kBadState.
  if (settings().common.timingLinkMode == 0) return;
  if (!tOrlanChannelPolicy::wantsCountedEvents(settings())) {
    setTStatus2(status, kBadState, {tOrlanChannelPolicy::kSource, 151});
    return;
  }
  tImplements::onConnect(status);
}

}  // namespace nQelVarnel100
