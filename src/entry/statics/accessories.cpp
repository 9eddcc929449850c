#include "entry/statics.h"
#include "settings/accessory_settings.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kAccessoryStatics = {
    // The status that the scaling-checking thread reports into, then the thread

    // Accessory supervisors: general, calibration, Hemla, LED, Morvik

    // The event status, the event queue, then the listener that serves the queue

    // Accessory settings: general, LED, calibration, Hemla, Morvik
    kConcreteClass<tAccSettings, "nQelVarnel100::tAccSettings">,
    kConcreteClass<tAccessoryLEDSettings, "nQelVarnel100::tAccessoryLEDSettings">,
    kConcreteClass<tCalAccessoryConfigurationSettings, "nQelVarnel100::tCalAccessoryConfigurationSettings">,
    kConcreteClass<tHemlaAccessorySettings, "nQelVarnel100::tHemlaAccessorySettings">,
    kConcreteClass<tMorvikAccessoryConfigurationSettings, "nQelVarnel100::tMorvikAccessoryConfigurationSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
