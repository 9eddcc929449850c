#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kAnalogOutputStatics = {
    // The DAC supervisor and immediate-transfer interfaces

    // The DAC supervisor

    // Immediate transfers: primitive, factory, supervisor; then the poly-write primitive and its factory

    // DAC, immediate-transfer and memory-mapped settings
};
// clang-format on

}  // namespace nQelVarnel100
