#include "entry/statics.h"
#include "settings/channel_settings.h"
#include "settings/task_settings.h"
#include "supervisors/channels/dynamic_signal_supervisors.h"
#include "supervisors/output/ilvar_dac_supervisor.h"
#include "supervisors/output/power_amp_supervisor.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kOutputChannelStatics = {
    // The Falun channel supervisor
    kConcreteClass<tFalunChannelInterfaceSupervisor, "nQelVarnel100::tFalunChannelInterfaceSupervisor">,

    // The Ilvar DAC supervisor
    kConcreteClass<tIlvarDACSupervisor, "nQelVarnel100::tIlvarDACSupervisor">,

    // The power-amplifier supervisor
    kConcreteClass<tPowerAmpSupervisor, "nQelVarnel100::tPowerAmpSupervisor">,

    // The 8676 output channel supervisor
    kConcreteClass<tPXIe_8676AOChannelInterfaceSupervisor, "nQelVarnel100::tPXIe_8676AOChannelInterfaceSupervisor">,

    // Falun, 8676 output and power-amplifier settings
    kConcreteClass<tFalunChannelConfigSettings, "nQelVarnel100::tFalunChannelConfigSettings">,
    kConcreteClass<tPXIe_8676AOChannelConfigSettings, "nQelVarnel100::tPXIe_8676AOChannelConfigSettings">,
    kConcreteClass<tPowerAmpSettings, "nQelVarnel100::tPowerAmpSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
