#pragma once

#include <qel/routing/routable_resource.h>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// What every routable of the module shares: a list is routed pair by pair, as `route` takes them.
class tRoutable : public iRoutableResource {
 public:
  /// Routes each in turn, up to the first error.
  void routeList(std::span<const tRoute> routes, tStatus2& status) override;
};

}  // namespace nQelPellam100
