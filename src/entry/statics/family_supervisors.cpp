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

// Each class is an instance of a class template, and has one object of its own while the module is loaded.
// clang-format off
constinit const tStaticGroup kFamilySupervisorStatics = {
    // Timing-engine immediate-transfer primitives (kObjectAllocation): older, resampling, Orlan
    kStaticInstance<tVibrexTimingEngineImmediateTransferPrimitive<tPXIe_VX_VibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineImmediateTransferPrimitive<tPXIe_VX_VibrexTimingEnginePrimitive>,
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>", kObjectAllocation>,
    kStaticInstance<tVibrexTimingEngineImmediateTransferPrimitive<tResamplingVibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineImmediateTransferPrimitive<tResamplingVibrexTimingEnginePrimitive>,
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tResamplingVibrexTimingEnginePrimitive>", kObjectAllocation>,
    kStaticInstance<tVibrexTimingEngineImmediateTransferPrimitive<tOrlanVibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineImmediateTransferPrimitive<tOrlanVibrexTimingEnginePrimitive>,
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tOrlanVibrexTimingEnginePrimitive>", kObjectAllocation>,

    // Channel-interface supervisor: Brisa
    kStaticInstance<tBrisaChannelInterfaceSupervisor>,
    kConcreteClass<tBrisaChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tBrisaChannelInterfacePrimitive,"
                   "nQelVarnel100::tBrisaChannelInterfaceSettings>">,

    // Channel-interface supervisor: Corvo
    kStaticInstance<tCorvoChannelInterfaceSupervisor>,
    kConcreteClass<tCorvoChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tCorvoChannelInterfacePrimitive,"
                   "nQelVarnel100::tCorvoChannelInterfaceSettings>">,

    // Channel-interface supervisor: Dunmar
    kStaticInstance<tDunmarChannelInterfaceSupervisor>,
    kConcreteClass<tDunmarChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tDunmarChannelInterfacePrimitive,"
                   "nQelVarnel100::tDunmarChannelInterfaceSettings>">,

    // Channel-interface supervisor: Eskarel
    kStaticInstance<tEskarelChannelInterfaceSupervisor>,
    kConcreteClass<tEskarelChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tEskarelChannelConfigPrimitive,"
                   "nQelVarnel100::tEskarelChannelConfigSettings>">,

    // Channel-interface supervisor: Falun
    kStaticInstance<tFalunUnmaskedChannelSupervisor>,
    kConcreteClass<tFalunUnmaskedChannelSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tFalunChannelConfigPrimitive,"
                   "nQelVarnel100::tFalunChannelConfigSettings>">,

    // Channel-interface supervisor: Gorsk, with its own and with TEDS settings
    kStaticInstance<tGorskChannelInterfaceSupervisor>,
    kConcreteClass<tGorskChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tGorskChannelInterfacePrimitive,"
                   "nQelVarnel100::tGorskChannelInterfaceSettings>">,
    kStaticInstance<tGorskTEDSSupervisor>,
    kConcreteClass<tGorskTEDSSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tGorskChannelInterfacePrimitive,"
                   "nQelVarnel100::tTEDSSettings>">,

    // Channel-interface supervisor: Jastro
    kStaticInstance<tJastroChannelInterfaceSupervisor>,
    kConcreteClass<tJastroChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tJastroChannelConfigPrimitive,"
                   "nQelVarnel100::tJastroChannelConfigSettings>">,

    // Channel-interface supervisor: Kelvor
    kStaticInstance<tKelvorPlainChannelSupervisor>,
    kConcreteClass<tKelvorPlainChannelSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tKelvorChannelConfigPrimitive,"
                   "nQelVarnel100::tKelvorChannelConfigSettings>">,

    // Channel-interface supervisor: 8676 input
    kStaticInstance<tPXIe_8676AIChannelInterfaceSupervisor>,
    kConcreteClass<tPXIe_8676AIChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tPXIe_8676AIChannelConfigPrimitive,"
                   "nQelVarnel100::tPXIe_8676AIChannelConfigSettings>">,

    // Channel-interface supervisor: 8676 output
    kStaticInstance<tPXIe_8676AOUnmaskedChannelSupervisor>,
    kConcreteClass<tPXIe_8676AOUnmaskedChannelSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tPXIe_8676AOChannelConfigPrimitive,"
                   "nQelVarnel100::tPXIe_8676AOChannelConfigSettings>">,

    // Channel-interface supervisor: 8535
    kStaticInstance<tPXIe_8535ChannelInterfaceSupervisor>,
    kConcreteClass<tPXIe_8535ChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tPXIe_8535ChannelConfigPrimitive,"
                   "nQelVarnel100::tPXIe_8535ChannelConfigSettings>">,

    // Channel-interface supervisor: Pradis
    kStaticInstance<tPradisChannelInterfaceSupervisor>,
    kConcreteClass<tPradisChannelInterfaceSupervisor,
                   "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tPradisChannelInterfacePrimitive,"
                   "nQelVarnel100::tPradisChannelInterfaceSettings>">,

    // Older timing engine: transfer supervisor, engine supervisor
    kStaticInstance<tVibrexTimingEngineImmediateTransferSupervisor<tPXIe_VX_VibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineImmediateTransferSupervisor<tPXIe_VX_VibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineImmediateTransferSupervisor<"
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>,"
                   "nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>">,
    kStaticInstance<tVibrexTimingEngineSupervisor<tPXIe_VX_VibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineSupervisor<tPXIe_VX_VibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineSupervisor<nQelPellam100::tPXIe_VX_VibrexTimingEnginePrimitive>">,

    // Resampling timing engine: transfer supervisor, engine supervisor
    kStaticInstance<tVibrexTimingEngineImmediateTransferSupervisor<tResamplingVibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineImmediateTransferSupervisor<tResamplingVibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineImmediateTransferSupervisor<"
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tResamplingVibrexTimingEnginePrimitive>,"
                   "nQelPellam100::tResamplingVibrexTimingEnginePrimitive>">,
    kStaticInstance<tVibrexTimingEngineSupervisor<tResamplingVibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineSupervisor<tResamplingVibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineSupervisor<"
                   "nQelPellam100::tResamplingVibrexTimingEnginePrimitive>">,

    // Orlan timing engine: engine supervisor, transfer supervisor
    kStaticInstance<tVibrexTimingEngineSupervisor<tOrlanVibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineSupervisor<tOrlanVibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineSupervisor<nQelPellam100::tOrlanVibrexTimingEnginePrimitive>">,
    kStaticInstance<tVibrexTimingEngineImmediateTransferSupervisor<tOrlanVibrexTimingEnginePrimitive>>,
    kConcreteClass<tVibrexTimingEngineImmediateTransferSupervisor<tOrlanVibrexTimingEnginePrimitive>,
                   "nQelVarnel100::tVibrexTimingEngineImmediateTransferSupervisor<"
                   "nQelPellam100::tVibrexTimingEngineImmediateTransferPrimitive<"
                   "nQelPellam100::tOrlanVibrexTimingEnginePrimitive>,"
                   "nQelPellam100::tOrlanVibrexTimingEnginePrimitive>">,

    // Resampling channel-interface supervisor: Lumbra
    kStaticInstance<tLumbraChannelInterfaceSupervisor>,
    kConcreteClass<tLumbraChannelInterfaceSupervisor,
                   "nQelVarnel100::tResamplingVibrexChannelInterfaceSupervisor<"
                   "nQelPellam100::tLumbraChannelConfigPrimitive,nQelVarnel100::tLumbraChannelConfigSettings>">,

    // Resampling channel-interface supervisor: Morvik
    kStaticInstance<tMorvikChannelInterfaceSupervisor>,
    kConcreteClass<tMorvikChannelInterfaceSupervisor,
                   "nQelVarnel100::tResamplingVibrexChannelInterfaceSupervisor<"
                   "nQelPellam100::tMorvikChannelConfigPrimitive,nQelVarnel100::tMorvikChannelConfigSettings>">,
};
// clang-format on

}  // namespace nQelVarnel100
