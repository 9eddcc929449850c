#pragma once

#include <qel/resources/identifiers.h>

#include "frame/resource_names.h"
#include "frame/sequence.h"

namespace nQelVarnel100 {

/// Points an identifier at one of the resources that the module's drivers publish. Its next identifier stays.
inline void nameResource(tGeneralIdentifier& identifier, const tGUID& device, tResourceName name, i32 number,
                         tStatus2& status) {
  reportFailure(resourceName(name), status, {"tStringIdentifier", 129});
  if (status.isFatal()) return;
  identifier.setGUID(device);
  identifier.setName(resourceName(name).view(), status);
  identifier.setNumber(number);
}

}  // namespace nQelVarnel100
