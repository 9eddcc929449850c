#pragma once

#include "primitives/channels/resampling/morvik_channel_config.h"
#include "settings/channel_settings.h"
#include "supervisors/channels/synchronized_channel_supervisor.h"

namespace nQelVarnel100 {

using tMorvikChannelInterfaceSupervisor =
    tResamplingVibrexChannelInterfaceSupervisor<tMorvikChannelConfigPrimitive, tMorvikChannelConfigSettings>;

}  // namespace nQelVarnel100
