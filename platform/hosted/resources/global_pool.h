#pragma once

#include <cstddef>

namespace hosted {

/// The number of entries in the global resource pool.
std::size_t publishedResourceCount();
/// The number of reservations that all leaf pools hold together.
std::size_t heldReservationCount();

}  // namespace hosted
