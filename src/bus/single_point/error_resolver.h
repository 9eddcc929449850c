#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// Knows what the error bits of an engine's pushed status word mean.
class iHWTSPErrorResolver {
 public:
  virtual ~iHWTSPErrorResolver() = default;
  virtual void resolve(u32 statusWord, u32 previousCounter, u32 ringSlots, tStatus2& status) = 0;
};

}  // namespace nQelPellam100
