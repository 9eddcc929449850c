#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kInputChannelStatics = {
    // The Falun calibration timing-engine supervisor

    // The Kelvor channel and cold-junction supervisors

    // The Lumbra fault-detection and raw-stream supervisors

    // The 8676 internal-stream supervisor

    // The Orlan channel supervisor
};
// clang-format on

}  // namespace nQelVarnel100
