#pragma once

#include "frame/status.h"
#include "frame/timer.h"

namespace nQelPellam100 {

inline constexpr tOrigin kPollingTimerOrigin = {"tHardwarePollingTimer", 62};

/// A running timer that knows which code its expiry means and where to report it. Most waits want `pollUntil` instead.
class tHardwarePollingTimer {
 public:
  tHardwarePollingTimer(tStatus2& status, i32 timeoutCode, tDuration timeout);

  /// False also when the clock cannot be read.
  bool isNotExpired() { return !timer_.isExpired(); }
  /// Reports the time-out code if the time is up, whatever was awaited; true when it is.
  bool checkTimeout(const tOrigin& origin = kPollingTimerOrigin);

  void startWithTimeout(u32 milliseconds) { timer_.restart({milliseconds, kMilliseconds}); }
  /// Has no effect while the timer runs.
  void setDeadline(tDuration timeout) { timer_.setTimeout(timeout); }
  bool sleepUntilExpired(i32* status = nullptr) { return timer_.waitUntilExpired(status); }
  u64 getRemainingTime(tTimerTimeUnit unit, i32* status = nullptr) { return timer_.getRemainingTime(unit, status); }

 private:
  tEfficientTimer timer_;
  tStatus2& status_;
  i32 timeoutCode_;
};

/// What a polling loop does between two reads.
struct tPause {
  bool yield = false;
  u32 sleepMilliseconds = 0;
};

inline constexpr tPause kSpin = {};
inline constexpr tPause kYield = {.yield = true};
constexpr tPause sleeping(u32 milliseconds) { return {.sleepMilliseconds = milliseconds}; }

/// What decides, after the loop, whether it timed out.
enum class tVerdict {
  kClock,     // the clock alone, even if the last read showed the awaited state
  kRecheck,   // the clock, but one more read that shows the awaited state forgives it
  kLastRead,  // the last read of the loop alone
};

/// Which of the platform's timebases measures a wait.
enum class tTimebaseChoice {
  kEfficient,
  kPrecise,  // for the short waits whose limit the hardware gives to the millisecond
};

struct tPoll {
  tDuration limit;
  tPause pause = kSpin;
  i32 onTimeout = kHardwareTimeout;  // kSuccess reports nothing
  tVerdict verdict = tVerdict::kClock;
  bool leaveOnError = false;  // when the condition has put an error into the status
  tOrigin origin = kPollingTimerOrigin;
  tTimebaseChoice timebase = tTimebaseChoice::kEfficient;
};

bool pollUntil(const tPoll& poll, tStatus2& status, bool (*isMet)(void* context), void* context);

/// The bounded hardware wait: evaluates the condition, at least once, until it holds or the time is up. Does nothing
/// under an error. True when the wait neither timed out nor left an error in the status.
template <class tCondition>
bool pollUntil(const tPoll& poll, tStatus2& status, tCondition isMet) {
  return pollUntil(
      poll, status, [](void* context) { return static_cast<bool>((*static_cast<tCondition*>(context))()); }, &isMet);
}

// A pause of at least this length; nothing under an error.

/// kBadMode at a level where sleeping is not allowed.
void sleepFor(tDuration duration, tStatus2& status);
void spinFor(tDuration duration, tStatus2& status);

}  // namespace nQelPellam100
