#pragma once

#include <cstddef>

namespace hosted {

/// The bytes that the module holds of the allocator and the pools, as it asked for them. DMA pages are not among them.
size_t liveBlockBytes();

}  // namespace hosted
