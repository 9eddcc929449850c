#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kOutputTransferStatics = {
    // The output timing-controller supervisor interface

    // The output FIFO transfer primitive and supervisor

    // Output DMA, FIFO and timing-controller settings
};
// clang-format on

}  // namespace nQelVarnel100
