#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kAccessoryStatics = {
    // The status that the scaling-checking thread reports into, then the thread

    // Accessory supervisors: general, calibration, Hemla, LED, Morvik

    // The event status, the event queue, then the listener that serves the queue

    // Accessory settings: general, LED, calibration, Hemla, Morvik
};
// clang-format on

}  // namespace nQelVarnel100
