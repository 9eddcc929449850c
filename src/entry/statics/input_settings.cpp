#include "entry/statics.h"
#include "settings/channel_settings.h"
#include "settings/input_transfer_settings.h"
#include "settings/task_settings.h"
#include "settings/timing_settings.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kInputSettingsStatics = {
    // The families' input settings, Brisa to Pradis
    kConcreteClass<tBrisaChannelInterfaceSettings, "nQelVarnel100::tBrisaChannelInterfaceSettings">,
    kConcreteClass<tCorvoChannelInterfaceSettings, "nQelVarnel100::tCorvoChannelInterfaceSettings">,
    kConcreteClass<tDunmarChannelInterfaceSettings, "nQelVarnel100::tDunmarChannelInterfaceSettings">,
    kConcreteClass<tEskarelChannelConfigSettings, "nQelVarnel100::tEskarelChannelConfigSettings">,
    kConcreteClass<tEskarelTimingSettings, "nQelVarnel100::tEskarelTimingSettings">,
    kConcreteClass<tFalunCalAITimingEngineSettings, "nQelVarnel100::tFalunCalAITimingEngineSettings">,
    kConcreteClass<tGorskChannelInterfaceSettings, "nQelVarnel100::tGorskChannelInterfaceSettings">,
    kConcreteClass<tPXIe_8535ChannelConfigSettings, "nQelVarnel100::tPXIe_8535ChannelConfigSettings">,
    kConcreteClass<tPXIe_8535TimingSettings, "nQelVarnel100::tPXIe_8535TimingSettings">,
    kConcreteClass<tPXIe_8676AIChannelConfigSettings, "nQelVarnel100::tPXIe_8676AIChannelConfigSettings">,
    kConcreteClass<tPXIe_8676InternalStreamSettings, "nQelVarnel100::tPXIe_8676InternalStreamSettings">,
    kConcreteClass<tJastroChannelConfigSettings, "nQelVarnel100::tJastroChannelConfigSettings">,
    kConcreteClass<tKelvorChannelConfigSettings, "nQelVarnel100::tKelvorChannelConfigSettings">,
    kConcreteClass<tLumbraChannelConfigSettings, "nQelVarnel100::tLumbraChannelConfigSettings">,
    kConcreteClass<tLumbraFaultDetectionSettings, "nQelVarnel100::tLumbraFaultDetectionSettings">,
    kConcreteClass<tLumbraRawInternalStreamSettings, "nQelVarnel100::tLumbraRawInternalStreamSettings">,
    kConcreteClass<tMorvikChannelConfigSettings, "nQelVarnel100::tMorvikChannelConfigSettings">,
    kConcreteClass<tOrlanChannelConfigSettings, "nQelVarnel100::tOrlanChannelConfigSettings">,
    kConcreteClass<tPradisChannelInterfaceSettings, "nQelVarnel100::tPradisChannelInterfaceSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
