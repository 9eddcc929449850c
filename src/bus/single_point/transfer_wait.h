#pragma once

#include <atomic>

#include "frame/sync.h"
#include "frame/timer.h"

// How a read or a write of single points waits for the hardware.
namespace nQelPellam100 {

/// The time that a transfer has left, in whole milliseconds. kWaitForever never runs out and never reads the clock.
class tTransferDeadline {
 public:
  explicit tTransferDeadline(u32 timeoutMs) : limited_(timeoutMs != kWaitForever) {
    if (limited_) timer_.restart({timeoutMs, kMilliseconds});
  }

  bool isLimited() const { return limited_; }
  u32 getRemainingMs() { return limited_ ? static_cast<u32>(timer_.getRemainingTime(kMilliseconds)) : kWaitForever; }
  bool hasRunOut() { return getRemainingMs() == 0; }

 private:
  tEfficientTimer timer_;
  bool limited_;
};

enum class tWaitMode : u32 { kBusy = 0, kYield = 1, kEvent = 2, kUnsupported = 3 };

/// The settings count the modes differently: event, busy, yield. Beyond 3 the mode stays `current`.
tWaitMode waitModeFromSettings(i32 word, tWaitMode current);

enum class tWaitResult { kMet, kTimedOut, kAborted };

/// One way of waiting. Whoever aborts sets the flag first and then signals the event.
struct tTransferWait {
  tWaitMode mode;
  const tEvent& event;
  const std::atomic<bool>& abort;

  /// Tests the condition, at least once, until it holds. An abort goes before everything. The polling modes time out
  /// once no time is left, even if the condition then holds; the event mode only when it would have to wait.
  template <class tCondition>
  tWaitResult until(tTransferDeadline& deadline, tCondition isMet) const {
    const bool polls = mode != tWaitMode::kEvent;
    for (bool eventIsReset = false;;) {
      const bool tooLate = polls && deadline.hasRunOut();
      const bool met = isMet();
      if (abort) return tWaitResult::kAborted;
      if (tooLate) return tWaitResult::kTimedOut;
      if (met) return tWaitResult::kMet;
      if (!pause(deadline, eventIsReset)) return tWaitResult::kTimedOut;
    }
  }

 private:
  /// False when the event did not come.
  bool pause(tTransferDeadline& deadline, bool& eventIsReset) const;
};

}  // namespace nQelPellam100
