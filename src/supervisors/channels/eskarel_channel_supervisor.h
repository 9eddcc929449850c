/*
 * Defines a channel supervisor from the shared template, with a policy that changes only the set
 * of supported actions.
 */
#pragma once

#include "primitives/channels/eskarel_channel_config.h"
#include "settings/channel_settings.h"
#include "supervisors/channels/channel_supervisor.h"

namespace nQelVarnel100 {

struct tEskarelChannelPolicy : tChannelPolicy {
  // Hides the base policy's kAllActions.
  static constexpr u32 kActions = kCommitArmDisarm;
};

using tEskarelChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tEskarelChannelConfigPrimitive, tEskarelChannelConfigSettings, tEskarelChannelPolicy>;

}  // namespace nQelVarnel100
