#pragma once

#include "frame/sync.h"

namespace nQelPellam100 {

class tRegister;

/// For callers that need a consistent sequence on a register array. The map never takes it.
struct tArrayLock {
  u32 number = 0;  // from 1 within the map
  tMutex sync;     // not open if the platform had none to give
  tRegister* first = nullptr;
};

}  // namespace nQelPellam100
