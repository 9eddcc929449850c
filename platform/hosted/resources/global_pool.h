#pragma once

#include <cstddef>

namespace hosted {

/// The number of entries in the global resource pool.
std::size_t publishedResourceCount();

}  // namespace hosted
