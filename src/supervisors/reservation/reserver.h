#pragma once

#include "frame/status.h"

namespace nQelBaskel100 {

/// Gets something for a task and gives it back. Destroying a reserver returns nothing to a pool.
class iReserver {
 public:
  virtual ~iReserver() = default;

  /// Holds nothing more afterwards if it fails.
  virtual void reserve(tStatus2& status) = 0;
  virtual void unreserve(tStatus2& status) = 0;
};

}  // namespace nQelBaskel100
