#include "drivers/scanning/brisa_driver.h"
#include "drivers/scanning/corvo_driver.h"
#include "entry/statics.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kScanningDriverStatics = {
    // Brisa
    kConcreteClass<tBrisaDriver, "nQelVarnel100::tBrisaDriver">,

    // Corvo
    kConcreteClass<tCorvoDriver, "nQelVarnel100::tCorvoDriver">,
};
// clang-format on

}  // namespace nQelVarnel100
