#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kRoutingStatics = {
    // For each family, its topography's state and then its class

    // The routing-node builders' states, in the same order of families
};
// clang-format on

}  // namespace nQelVarnel100
