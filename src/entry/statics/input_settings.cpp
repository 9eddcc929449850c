#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kInputSettingsStatics = {
    // The families' input settings, Brisa to Pradis
};
// clang-format on

}  // namespace nQelVarnel100
