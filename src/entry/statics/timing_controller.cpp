#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kTimingControllerStatics = {
    // The input timing-controller supervisor interface

    // The input immediate-transfer supervisor base

    // The input single-point supervisor

    // Input immediate transfers: primitive, factory, supervisor

    // The input timing-controller supervisor

    // Input single-point, immediate-transfer and timing-controller settings

    // The output single-point and timing-controller supervisors

    // Output single-point settings
};
// clang-format on

}  // namespace nQelVarnel100
