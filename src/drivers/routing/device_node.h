#pragma once

#include "drivers/routing/families.h"

namespace nQelVarnel100 {

/// Makes a device known to the router. There is one routable, or null, for each routing index of the family's layout;
/// the mask counts only on a timing controller. A failure leaves nothing behind.
void createRoutingDeviceNode(tRoutingFamily family, iDevice* device, const tGUID& deviceGUID,
                             std::span<iRoutableResource* const> routables, u32 terminalSetsMask, tStatus2& status);

/// Takes the node back and deletes it. kDeviceNotRoutedWarning when there is none.
void removeRoutingDeviceNode(tRoutingFamily family, const tGUID& deviceGUID, tStatus2& status);

}  // namespace nQelVarnel100
