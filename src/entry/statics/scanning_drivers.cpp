#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kScanningDriverStatics = {
    // Brisa

    // Corvo
};
// clang-format on

}  // namespace nQelVarnel100
