#pragma once

#include "primitives/channels/resampling/jastro_channel_config.h"
#include "settings/channel_settings.h"
#include "supervisors/channels/resampling_channel_policy.h"

namespace nQelVarnel100 {

using tJastroChannelInterfaceSupervisor =
    tChannelInterfaceSupervisor<tJastroChannelConfigPrimitive, tJastroChannelConfigSettings, tResamplingChannelPolicy>;

}  // namespace nQelVarnel100
