#include "entry/statics.h"
#include "primitives/engines/older_engine.h"
#include "primitives/engines/orlan_engine.h"
#include "primitives/engines/resampling_engine.h"
#include "supervisors/channels/dynamic_signal_supervisors.h"
#include "supervisors/channels/eskarel_channel_supervisor.h"
#include "supervisors/channels/jastro_channel_supervisor.h"
#include "supervisors/channels/kelvor_channel_supervisor.h"
#include "supervisors/channels/lumbra_channel_supervisor.h"
#include "supervisors/channels/morvik_channel_supervisor.h"
#include "supervisors/channels/pxie_8535_channel_supervisor.h"
#include "supervisors/channels/scanning_channel_supervisors.h"
#include "supervisors/transfer/engine_immediate_supervisor.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kFamilySupervisorStatics = {
    // Timing-engine immediate-transfer primitives (kObjectAllocation): older, resampling, Orlan
    kConcreteClass<tVibrexTimingEngineImmediateTransferPrimitive<tPXIe_VX_VibrexTimingEnginePrimitive>,
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>", kObjectAllocation>,
    kConcreteClass<tVibrexTimingEngineImmediateTransferPrimitive<tResamplingVibrexTimingEnginePrimitive>,
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tResamplingVibrexTimingEnginePrimitive>", kObjectAllocation>,
    kConcreteClass<tVibrexTimingEngineImmediateTransferPrimitive<tOrlanVibrexTimingEnginePrimitive>,
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tOrlanVibrexTimingEnginePrimitive>", kObjectAllocation>,

    // Channel-interface supervisor: Brisa
    kConcreteClass<tBrisaChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tBrisaChannelInterfacePrimitive,"
                   "nQelVarnel100::tBrisaChannelInterfaceSettings>">,

    // Channel-interface supervisor: Corvo
    kConcreteClass<tCorvoChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tCorvoChannelInterfacePrimitive,"
                   "nQelVarnel100::tCorvoChannelInterfaceSettings>">,

    // Channel-interface supervisor: Dunmar
    kConcreteClass<tDunmarChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tDunmarChannelInterfacePrimitive,"
                   "nQelVarnel100::tDunmarChannelInterfaceSettings>">,

    // Channel-interface supervisor: Eskarel
    kConcreteClass<tEskarelChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tEskarelChannelConfigPrimitive,"
                   "nQelVarnel100::tEskarelChannelConfigSettings>">,

    // Channel-interface supervisor: Falun
    kConcreteClass<tFalunUnmaskedChannelSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tFalunChannelConfigPrimitive,"
                   "nQelVarnel100::tFalunChannelConfigSettings>">,

    // Channel-interface supervisor: Gorsk, with its own and with TEDS settings
    kConcreteClass<tGorskChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tGorskChannelInterfacePrimitive,"
                   "nQelVarnel100::tGorskChannelInterfaceSettings>">,
    kConcreteClass<tGorskTEDSSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tGorskChannelInterfacePrimitive,"
                   "nQelVarnel100::tTEDSSettings>">,

    // Channel-interface supervisor: Jastro
    kConcreteClass<tJastroChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tJastroChannelConfigPrimitive,"
                   "nQelVarnel100::tJastroChannelConfigSettings>">,

    // Channel-interface supervisor: Kelvor
    kConcreteClass<tKelvorPlainChannelSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tKelvorChannelConfigPrimitive,"
                   "nQelVarnel100::tKelvorChannelConfigSettings>">,

    // Channel-interface supervisor: 8676 input
    kConcreteClass<tPXIe_8676AIChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tPXIe_8676AIChannelConfigPrimitive,"
                   "nQelVarnel100::tPXIe_8676AIChannelConfigSettings>">,

    // Channel-interface supervisor: 8676 output
    kConcreteClass<tPXIe_8676AOUnmaskedChannelSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tPXIe_8676AOChannelConfigPrimitive,"
                   "nQelVarnel100::tPXIe_8676AOChannelConfigSettings>">,

    // Channel-interface supervisor: 8535
    kConcreteClass<tPXIe_8535ChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tPXIe_8535ChannelConfigPrimitive,"
                   "nQelVarnel100::tPXIe_8535ChannelConfigSettings>">,

    // Channel-interface supervisor: Pradis
    kConcreteClass<tPradisChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tPradisChannelInterfacePrimitive,"
                   "nQelVarnel100::tPradisChannelInterfaceSettings>">,

    // Older timing engine: transfer supervisor, engine supervisor
    kConcreteClass<tVibrexTimingEngineImmediateTransferSupervisor<tPXIe_VX_VibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineImmediateTransferSupervisor<"
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>,"
                   "nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>">,
    kConcreteClass<tVibrexTimingEngineSupervisor<tPXIe_VX_VibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineSupervisor<nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>">,

    // Resampling timing engine: transfer supervisor, engine supervisor
    kConcreteClass<tVibrexTimingEngineImmediateTransferSupervisor<tResamplingVibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineImmediateTransferSupervisor<"
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tResamplingVibrexTimingEnginePrimitive>,"
                   "nQelPellam100::tResamplingVibrexTimingEnginePrimitive>">,
    kConcreteClass<tVibrexTimingEngineSupervisor<tResamplingVibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineSupervisor<"
                   "nQelPellam100::tResamplingVibrexTimingEnginePrimitive>">,

    // Orlan timing engine: engine supervisor, transfer supervisor
    kConcreteClass<tVibrexTimingEngineSupervisor<tOrlanVibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineSupervisor<nQelPellam100::tOrlanVibrexTimingEnginePrimitive>">,
    kConcreteClass<tVibrexTimingEngineImmediateTransferSupervisor<tOrlanVibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineImmediateTransferSupervisor<"
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tOrlanVibrexTimingEnginePrimitive>,"
                   "nQelPellam100::tOrlanVibrexTimingEnginePrimitive>">,

    // Resampling channel-interface supervisor: Lumbra
    kConcreteClass<tLumbraChannelInterfaceSupervisor,
                   "nQelVarnel100::tResamplingVibrexChannelInterfaceSupervisor<"
                   "nQelPellam100::tLumbraChannelConfigPrimitive,nQelVarnel100::tLumbraChannelConfigSettings>">,

    // Resampling channel-interface supervisor: Morvik
    kConcreteClass<tMorvikChannelInterfaceSupervisor,
                   "nQelVarnel100::tResamplingVibrexChannelInterfaceSupervisor<"
                   "nQelPellam100::tMorvikChannelConfigPrimitive,nQelVarnel100::tMorvikChannelConfigSettings>">,
};
// clang-format on

}  // namespace nQelVarnel100
