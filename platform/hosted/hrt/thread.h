#pragma once

#include <qel/hrt/thread.h>

namespace hosted {

inline constexpr u32 kDefaultProcessId = 1000;

/// From here on the calling thread acts for this process.
void setProcessId(u32 id);

/// Ends a process and runs what waited for that. Acting for its identifier again starts a new one.
void endProcess(u32 id);

/// How often `tThreadUtility::yield` has been called since the last reset.
u64 yields();

}  // namespace hosted
