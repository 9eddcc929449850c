#pragma once

#include "primitives/channels/scanning/brisa_channel_interface.h"
#include "primitives/channels/scanning/corvo_channel_interface.h"
#include "primitives/channels/scanning/dunmar_channel_interface.h"
#include "primitives/channels/scanning/gorsk_channel_interface.h"
#include "settings/channel_settings.h"
#include "supervisors/base/channel_codes.h"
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

using tBrisaChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tBrisaChannelInterfacePrimitive, tBrisaChannelInterfaceSettings, tBrisaChannelPolicy>;
using tCorvoChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tCorvoChannelInterfacePrimitive, tCorvoChannelInterfaceSettings>;
using tDunmarChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tDunmarChannelInterfacePrimitive, tDunmarChannelInterfaceSettings>;
using tGorskChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tGorskChannelInterfacePrimitive, tGorskChannelInterfaceSettings, tGorskChannelPolicy>;
using tPradisChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tPradisChannelInterfacePrimitive, tPradisChannelInterfaceSettings>;

}  // namespace nQelVarnel100
