/*
 * Defines the channel supervisors of the scanning families as instances of one template, each
 * pairing a primitive with its settings. A family with control codes of its own adds a policy
 * whose handleControl passes the request to a shared handler and returns that handler's result.
 * The TEDS variant drives the Gorsk primitive with settings of another shape, so its policy also
 * says how to read them.
 */
#pragma once

#include "primitives/channels/scanning/brisa_channel_interface.h"
#include "primitives/channels/scanning/corvo_channel_interface.h"
#include "primitives/channels/scanning/dunmar_channel_interface.h"
#include "primitives/channels/scanning/gorsk_channel_interface.h"
#include "settings/channel_settings.h"
#include "settings/task_settings.h"
#include "supervisors/base/channel_codes.h"
#include "supervisors/base/teds_codes.h"
#include "supervisors/channels/channel_supervisor.h"

// The channel supervisors of the scanning families.
namespace nQelVarnel100 {

struct tBrisaChannelPolicy : tChannelPolicy {
  static bool handleControl(const tControlRequest& request, tBrisaChannelInterfacePrimitive& primitive,
                            tStatus2& status) {
    return handleCalibrationReadCodes(request, primitive, status);
  }
};

struct tGorskChannelPolicy : tChannelPolicy {
  static bool handleControl(const tControlRequest& request, tGorskChannelInterfacePrimitive& primitive,
                            tStatus2& status) {
    return handleFrontEndCodes(request, primitive, status);
  }
};

/// A task that only reads or writes the sensors' memories holds the channels without programming them.
struct tGorskTEDSPolicy : tChannelPolicy {
  static constexpr u32 kActions = kNoActions;

  static bool handleControl(const tControlRequest& request, tGorskChannelInterfacePrimitive& primitive,
                            tStatus2& status) {
    // The codes go to the primitive's TEDS helper, not to the primitive itself.
    return handleTEDSCodes(request, primitive.getTEDSHelper(), status);
  }

  // TEDS settings hold the identifier directly, not inside a common part. The deduced type accepts
  // const and mutable settings alike and returns a reference into them.
  static auto& identifierOf(auto& settings) { return settings.identifier; }
  // TEDS settings name no timing engine here, so the answer is the ID that stands for none, and
  // counted events are not wanted either.
  static u32 peerOf(const tTEDSSettings&) { return kNoRuntimePrimitiveID; }
  static bool wantsCountedEvents(const tTEDSSettings&) { return false; }
  static void apply(tGorskChannelInterfacePrimitive&, const tTEDSSettings&, tStatus2&) {}
  /// A list of channel numbers that did not arrive whole.
  static void checkAtInitialize(const tTEDSSettings& settings, tStatus2& status) {
    // A failed list may lack some of the numbers, and reserving from it would leave out channels
    // without notice, so the failure is reported as kMemoryFull.
    if (settings.numbers.hasFailed()) setStatusWord(status.word(), kMemoryFull);
  }
};

using tBrisaChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tBrisaChannelInterfacePrimitive, tBrisaChannelInterfaceSettings, tBrisaChannelPolicy>;
using tCorvoChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tCorvoChannelInterfacePrimitive, tCorvoChannelInterfaceSettings>;
using tDunmarChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tDunmarChannelInterfacePrimitive, tDunmarChannelInterfaceSettings>;
using tGorskChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tGorskChannelInterfacePrimitive, tGorskChannelInterfaceSettings, tGorskChannelPolicy>;
using tGorskTEDSSupervisor =
    tChannelInterfaceSupervisor<tGorskChannelInterfacePrimitive, tTEDSSettings, tGorskTEDSPolicy>;
using tPradisChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tPradisChannelInterfacePrimitive, tPradisChannelInterfaceSettings>;

}  // namespace nQelVarnel100
