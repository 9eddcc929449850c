#include "primitives/routing/routable.h"

namespace nQelPellam100 {

void tRoutable::routeList(std::span<const tRoute> routes, tStatus2& status) {
  for (const tRoute& entry : routes) {
    if (status.isFatal()) return;
    route(entry.signal, entry.value, status);
  }
}

}  // namespace nQelPellam100
