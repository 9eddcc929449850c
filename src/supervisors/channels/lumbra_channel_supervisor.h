#pragma once

#include "primitives/channels/lumbra/channel_config.h"
#include "settings/channel_settings.h"
#include "supervisors/channels/synchronized_channel_supervisor.h"

namespace nQelVarnel100 {

using tLumbraChannelInterfaceSupervisor =
    tResamplingVibrexChannelInterfaceSupervisor<tLumbraChannelConfigPrimitive, tLumbraChannelConfigSettings,
                                                tSynchronizersFirstPolicy>;

}  // namespace nQelVarnel100
