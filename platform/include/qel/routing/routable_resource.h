#pragma once

#include <qel/status/status2.h>

#include <span>

namespace nQelWendel210 {

struct tRoute {
  u32 signal;
  u32 value;
};

/// A part of a device through which the routing library sets signal routes.
class iRoutableResource {
 public:
  virtual ~iRoutableResource() = default;

  virtual void route(u32 signal, u32 value, tStatus2& status) = 0;

  virtual void routeList(std::span<const tRoute> routes, tStatus2& status) = 0;

  /// Ends a series of routes and makes them take effect: by a posting read, or by handing them to a timing engine.
  virtual u32 readRegister(tStatus2& status) = 0;
};

}  // namespace nQelWendel210
