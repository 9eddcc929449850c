#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kOutputChannelStatics = {
    // The Falun channel supervisor

    // The Ilvar DAC supervisor

    // The power-amplifier and 8676 output channel supervisors

    // Falun, 8676 output and power-amplifier settings
};
// clang-format on

}  // namespace nQelVarnel100
