#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kTransferPrimitiveStatics = {
    // The Kelvor cold-junction transfer primitive

    // The output single-point controller primitive

    // The input immediate-transfer factory interface and primitive base

    // The input single-point controller primitive
};
// clang-format on

}  // namespace nQelVarnel100
