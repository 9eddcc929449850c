/*
 * Binds the tPXIe_8535 channel primitive and its settings to the shared channel supervisor, with a
 * policy that sets only the actions, to kCommitArmDisarm.
 */
#pragma once

#include "primitives/channels/pxie_8535_channel_config.h"
#include "settings/channel_settings.h"
#include "supervisors/channels/channel_supervisor.h"

namespace nQelVarnel100 {

struct tPXIe_8535ChannelPolicy : tChannelPolicy {
  static constexpr u32 kActions = kCommitArmDisarm;
};

using tPXIe_8535ChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tPXIe_8535ChannelConfigPrimitive, tPXIe_8535ChannelConfigSettings,
                                tPXIe_8535ChannelPolicy>;

}  // namespace nQelVarnel100
