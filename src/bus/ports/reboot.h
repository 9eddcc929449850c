#pragma once

#include <qel/hrt/device.h>

#include "frame/status.h"

namespace nQelPellam100 {

/// Restarts a module's bridge chip from a known state, which can take up to 45 seconds. It maps the registers itself:
/// nothing else may use the chip meanwhile. Does nothing for a simulated device.
void rebootZorbel(bool simulated, iDevice& node, bool runFirstSequence, tStatus2& status);

}  // namespace nQelPellam100
