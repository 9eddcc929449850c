#pragma once

#include <qel/broker/guid.h>

#include <cstddef>
#include <string>
#include <vector>

namespace hosted {

/// The number of entries in the global resource pool.
std::size_t publishedResourceCount();
/// The number of reservations that all leaf pools hold together.
std::size_t heldReservationCount();

/// One call that reached the global pool's `addResource` or `removeResource`, whether or not it found an entry.
struct tPoolChange {
  bool added;
  /// Empty for an identifier of another class than the two below.
  nQelLisk100::tGUID device;
  /// "name number" for a `tGeneralIdentifier`, "device" for a `tGUIDIdentifier`, otherwise "other".
  std::string resource;
};

/// The calls since the last `forgetPoolChanges`, oldest first; only the latest few thousand are kept.
std::vector<tPoolChange> poolChanges();
void forgetPoolChanges();

}  // namespace hosted
