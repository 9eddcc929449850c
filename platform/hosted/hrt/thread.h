#pragma once

#include <qel/hrt/thread.h>

namespace hosted {

inline constexpr u32 kDefaultProcessId = 1000;

/// From here on the calling thread acts for this process.
void setProcessId(u32 id);

}  // namespace hosted
