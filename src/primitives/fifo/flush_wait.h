#pragma once

#include "frame/device_codes.h"
#include "frame/polling.h"

namespace nQelPellam100 {

/// The wait for the end of a flush of a module's FIFO.
inline constexpr tPoll kFIFOFlushWait = {.limit = 1_s, .onTimeout = kFIFOTimeout, .verdict = tVerdict::kLastRead};

}  // namespace nQelPellam100
