#include "entry/statics.h"
#include "settings/dac_settings.h"
#include "settings/output_settings.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kAnalogOutputStatics = {
    // The DAC supervisor and immediate-transfer interfaces

    // The DAC supervisor

    // Immediate transfers: primitive, factory, supervisor; then the poly-write primitive and its factory

    // DAC, immediate-transfer and memory-mapped settings
    kConcreteClass<tAORefactorDACSettings, "nQelVarnel100::tAORefactorDACSettings">,
    kConcreteClass<tAOImmedTransferSettings, "nQelVarnel100::tAOImmedTransferSettings">,
    kConcreteClass<tAORefactorMemoryMappedSettings, "nQelVarnel100::tAORefactorMemoryMappedSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
