#pragma once

#include "frame/polling.h"

// How the task manager of a timing engine, or of a pure-tone generator, is spoken to.

namespace nQelPellam100 {

class tResampTEsTaskManagerRegMap;

namespace nTaskManager {

// In the interrupt-enable and interrupt-disable registers.
constexpr u32 sourceBit(u32 source) { return 1u << source; }
constexpr u32 acknowledgeBit(u32 source) { return 1u << (16 + source); }

/// For the command that may still run when the driver opens.
inline constexpr tPoll kIdlePoll = {.limit = 10000_ms, .pause = sleeping(10)};

/// Sees a commit command through whose interrupt nobody serves: polls for its end, without an error if that never
/// comes, then clears what it leaves pending and the channel mask.
void finishPolledCommit(tResampTEsTaskManagerRegMap& taskManager, tStatus2& status);

}  // namespace nTaskManager
}  // namespace nQelPellam100
