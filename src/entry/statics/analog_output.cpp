#include "entry/statics.h"
#include "settings/dac_settings.h"
#include "settings/output_settings.h"
#include "supervisors/output/immediate_supervisor.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kAnalogOutputStatics = {
    // The DAC supervisor and immediate-transfer interfaces
    kAbstractBase<iAO_DACSupervisor, "nQelVarnel100::iAO_DACSupervisor">,
    kAbstractBase<iAOImmedTransferPrimitive, "nQelVarnel100::iAOImmedTransferPrimitive">,
    kAbstractBase<iAOImmedTransferPrimitiveFactory, "nQelVarnel100::iAOImmedTransferPrimitiveFactory">,

    // The DAC supervisor
    kConcreteClass<tAO_DACSupervisor, "nQelVarnel100::tAO_DACSupervisor">,

    // Immediate transfers: primitive, factory, supervisor; then the poly-write primitive and its factory
    kConcreteClass<tAOImmedTransferPrimitive, "nQelVarnel100::tAOImmedTransferPrimitive">,
    kConcreteClass<tAOImmedTransferPrimitiveFactory, "nQelVarnel100::tAOImmedTransferPrimitiveFactory">,
    kConcreteClass<tAOImmedTransferSupervisor, "nQelVarnel100::tAOImmedTransferSupervisor">,
    kConcreteClass<tPolyWriteAOImmedTransferPrimitive, "nQelVarnel100::tPolyWriteAOImmedTransferPrimitive">,
    kConcreteClass<tPolyWriteAOImmedTransferPrimitiveFactory,
                   "nQelVarnel100::tPolyWriteAOImmedTransferPrimitiveFactory">,

    // DAC, immediate-transfer and memory-mapped settings
    kConcreteClass<tAORefactorDACSettings, "nQelVarnel100::tAORefactorDACSettings">,
    kConcreteClass<tAOImmedTransferSettings, "nQelVarnel100::tAOImmedTransferSettings">,
    kConcreteClass<tAORefactorMemoryMappedSettings, "nQelVarnel100::tAORefactorMemoryMappedSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
