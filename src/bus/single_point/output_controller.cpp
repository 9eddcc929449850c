#include "bus/single_point/output_controller.h"

#include "bus/status_push/memory_manager.h"
#include "frame/device_codes.h"
#include "frame/rollback.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tZorbelOutputHWTSPController";

using tController = tZorbelOutputHWTSPController;

void tController::configure(tStatus2& status) {
  if (parameters_.waitMode == tWaitMode::kUnsupported) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (status.isFatal()) return;
  wait_.mode = parameters_.waitMode;
  statusPush_.addRegister(kStatusPushChannel, kEndOfPushList, 0, status);
  statusWord_ = statusPush_.getChannelData(kStatusPushChannel, status);
  tail_ = statusPush_.getChannelTail(kStatusPushChannel, status);
}

void tController::start(tStatus2& status) {
  statusPush_.fillChannel(kStatusPushChannel, 0, status);
  if (status.isFatal()) return;
  writes_ = 0;
  abort_ = false;
  lastTail_ = 0;
  statusPush_.enableChannel(kStatusPushChannel, status);
  // A channel that stayed busy counts as enabled, and no stop follows a failed start.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { stop(step); });
}

void tController::stop(tStatus2& status) { statusPush_.disableChannel(kStatusPushChannel, status); }

void tController::reportIfLate(i32 error, i32 warning, tStatus2& status) const {
  if (isPastThreshold()) setTStatus2(status, parameters_.lateIsWarning ? warning : error, {kSource, __LINE__});
}

u32 tController::waitForUpdate(tStatus2& status) {
  if (!isConfigured()) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (status.isFatal()) return 0;

  const bool byEvent = wait_.mode == tWaitMode::kEvent;
  const u8 before = readTail();
  u8 after = before;
  tTransferDeadline deadline(timeoutMs_);
  const tWaitResult result = wait_.until(deadline, [&] { return (after = readTail()) != before; });
  if (result == tWaitResult::kTimedOut) setTStatus2(status, kOperationTimeout, {kSource, __LINE__});
  if (status.isFatal() || (byEvent && result == tWaitResult::kAborted)) return 0;

  if (lastTail_ != before) reportIfLate(kSampleClockMissed, kSampleClockMissedWarning, status);
  // A sleeper may wake up several updates later, which the next wait must notice.
  lastTail_ = byEvent ? static_cast<u8>(before + 1) : after;
  return getStatusWord();
}

void tController::abort() {
  abort_ = true;
  wait_.event.signal();
}

}  // namespace nQelPellam100
