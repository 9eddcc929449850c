#include "bus/server/empty_versions.h"
#include "entry/statics.h"
#include "frame/driver_parameters.h"
#include "frame/registry_provider.h"
#include "frame/resource_names.h"
#include "settings/task_settings.h"
#include "supervisors/identifiers/device_identifier.h"
#include "supervisors/identifiers/mutable_number_identifier.h"
#include "supervisors/identifiers/set_exclusive_identifier.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kServiceStatics = {
    // The device GUID and mutable number identifiers
    kConcreteClass<tRavik_GUIDIdentifier, "nQelVarnel100::tRavik_GUIDIdentifier">,
    kConcreteClass<tMutableNumberIdentifier, "nQelVarnel100::tMutableNumberIdentifier">,

    // Resource names
    {buildResourceNames, destroyResourceNames},

    // The registry parameters: their provider, then their cache
    {buildRegistryProvider, destroyRegistryProvider},
    {buildDriverParameters, destroyDriverParameters},

    // The set-exclusive identifier
    kConcreteClass<tSetExclusiveIdentifier, "nQelBaskel100::tSetExclusiveIdentifier">,

    // The register-access server's empty versions
    {buildEmptyVersions, destroyEmptyVersions},

    // Counter-task and TEDS settings
    kConcreteClass<tCounterTaskSettings, "nQelVarnel100::tCounterTaskSettings">,
    kConcreteClass<tTEDSSettings, "nQelVarnel100::tTEDSSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
