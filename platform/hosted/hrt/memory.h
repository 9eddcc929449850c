#pragma once

#include <qel/types.h>

namespace hosted {

/// The allocation flags that a live block of the platform allocator was asked for with.
u32 allocationFlagsOf(const void* block);

}  // namespace hosted
