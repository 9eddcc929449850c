/*
 * Adapts the shared synchronized channel supervisor to the Orlan family. The policy supplies the
 * checks, the list of synchronizers and the way a record is applied, while the class adds
 * conditions to linking and connecting.
 */
#pragma once

#include "primitives/channels/resampling/orlan_channel_config.h"
#include "primitives/channels/resampling/orlan_synchronizer_module.h"
#include "settings/channel_settings.h"
#include "supervisors/channels/synchronized_channel_supervisor.h"

namespace nQelVarnel100 {

/// Orlan's settings name no synchronizers: each record asks for the one with its index, and has a filter with it.
struct tOrlanChannelPolicy : tResamplingChannelPolicy {
  using tSettings = tOrlanChannelConfigSettings;
  using tSynchronizer = tOrlanDspSynchronizerModule;

  static constexpr tActionOrder kOrder = tActionOrder::kChannelsFirst;
  static constexpr bool kUndoesSynchronizers = true;

  static constexpr char kSource[] = "tOrlanChannelInterfaceSupervisor";
  static constexpr tOrigin kUnknownCode = {kSource, 242};

  static void checkBeforeReservation(const tSettings& offered, tStatus2& status);
  static void checkWhileReserved(const tSettings& offered, const tSettings& stored, tStatus2& status);
  // Replaces the contents of the list, in the order of the records.
  static void listSynchronizers(tIdentifierList& list, const tSettings& settings, tStatus2& status);
  // The index is a position in the lists, not a synchronizer's number: the record at position 0
  // may name synchronizer 3.
  static void applyRecord(tSynchronizer& synchronizer, const tSettings& settings, size_t index, tStatus2& status);
};

// Both overrides check first and then call the base, which is not reached when a check fails.
class tOrlanChannelInterfaceSupervisor final
    : public tImplements<tOrlanChannelInterfaceSupervisor,
                         tSynchronizedChannelSupervisor<tOrlanChannelConfigPrimitive, tOrlanChannelConfigSettings,
                                                        tOrlanChannelPolicy>> {
 public:
  /// The task must have a timing engine.
  void link(iSupervisorLookup& peers, tStatus2& status) override;

 private:
  void onConnect(tStatus2& status) override;
};

}  // namespace nQelVarnel100
