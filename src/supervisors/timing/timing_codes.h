#pragma once

#include "supervisors/base/control_request.h"

// The control codes that the supervisors of the timing controllers and of the modules' timing engines share.
namespace nQelVarnel100 {

/// Out: u64, the number of samples acquired.
inline constexpr u32 kControlGetAcquiredCount = 0x68686F6D;  // "hhom"
/// In: i32 milliseconds. Out: u32, 1 when the trigger did not come; u64, the number of samples before it.
inline constexpr u32 kControlWaitForReferenceTrigger = 0x68686F6E;  // "hhon"
inline constexpr u32 kControlFlushFifo = 0x68686F7A;                // "hhoz"

// Both codes write their answer after a failure of the engine too, such as an interrupted wait.

/// Serves kControlGetAcquiredCount with `u64 getCount()`.
template <class tGetCount>
void serveAcquiredCount(const tControlRequest& request, tStatus2& status, tGetCount getCount) {
  if (!request.needsOut(status)) return;
  const u64 count = getCount();
  runMerged(status, [&](tStatus2& step) { request.write(step, count); });
}

/// Serves kControlWaitForReferenceTrigger with `bool wait(u32 timeoutMs, u64& count)`.
template <class tWait>
void serveReferenceTriggerWait(const tControlRequest& request, tStatus2& status, tWait wait) {
  i32 timeoutMs = 0;
  if (!request.needsOut(status) || !request.read(status, timeoutMs)) return;
  u64 count = 0;
  const bool came = wait(static_cast<u32>(timeoutMs), count);
  runMerged(status, [&](tStatus2& step) { request.write(step, u32{!came}, count); });
}

/// Serves a new period for a running task. In: u32. Out: u32, 1 when it was `allowed` and given to `set(u32 period)`.
template <class tSet>
void servePeriodChange(const tControlRequest& request, bool allowed, tStatus2& status, tSet set) {
  u32 period = 0;
  if (!request.needsOut(status) || !request.read(status, period)) return;
  if (allowed) set(period);
  request.write(status, u32{allowed});
}

}  // namespace nQelVarnel100
