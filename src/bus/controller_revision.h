#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

class tBrdServices;

/// The timing controller's revision, 1 or 2; 0 for a signature that is not known.
u32 getTimingControllerRevision(tBrdServices* boardServices, tStatus2& status);

}  // namespace nQelPellam100
