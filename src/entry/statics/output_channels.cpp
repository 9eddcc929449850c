#include "entry/statics.h"
#include "settings/channel_settings.h"
#include "settings/task_settings.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kOutputChannelStatics = {
    // The Falun channel supervisor

    // The Ilvar DAC supervisor

    // The power-amplifier and 8676 output channel supervisors

    // Falun, 8676 output and power-amplifier settings
    kConcreteClass<tFalunChannelConfigSettings, "nQelVarnel100::tFalunChannelConfigSettings">,
    kConcreteClass<tPXIe_8676AOChannelConfigSettings, "nQelVarnel100::tPXIe_8676AOChannelConfigSettings">,
    kConcreteClass<tPowerAmpSettings, "nQelVarnel100::tPowerAmpSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
