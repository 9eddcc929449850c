#include "entry/statics.h"
#include "frame/driver_parameters.h"
#include "frame/resource_names.h"
#include "settings/task_settings.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kServiceStatics = {
    // The device GUID and mutable number identifiers

    // Resource names
    {buildResourceNames, destroyResourceNames},

    // The cache of registry parameters
    {buildDriverParameters, destroyDriverParameters},

    // The set-exclusive identifier

    // Counter-task and TEDS settings
    kConcreteClass<tCounterTaskSettings, "nQelVarnel100::tCounterTaskSettings">,
    kConcreteClass<tTEDSSettings, "nQelVarnel100::tTEDSSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
