#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// Told of a line's new level on the interrupt path, under the change detection's lock.
class iAccLineResolver {
 public:
  virtual ~iAccLineResolver() = default;
  virtual void lineChanged(u32 value, tStatus2& status) = 0;
};

}  // namespace nQelPellam100
