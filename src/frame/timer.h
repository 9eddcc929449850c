#pragma once

#include <qel/hrt/time.h>
#include <qel/status/codes.h>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// A span of time. It keeps its unit because a deadline is rounded according to it.
struct tDuration {
  u64 value = 0;
  tTimerTimeUnit unit = kMilliseconds;
};

consteval tDuration operator""_ns(unsigned long long value) { return {value, kNanoseconds}; }
consteval tDuration operator""_us(unsigned long long value) { return {value, kMicroseconds}; }
consteval tDuration operator""_ms(unsigned long long value) { return {value, kMilliseconds}; }
consteval tDuration operator""_s(unsigned long long value) { return {value, kSeconds}; }

/// Truncates towards a coarser unit; 0 under an error.
u64 convertTimeUnit(u64 value, tTimerTimeUnit from, tTimerTimeUnit to, const i32* status = nullptr);

/// A stopwatch with a time-out. Status words are optional; under an error an operation does nothing and answers 0.
template <class tTimebase>
class tTimer {
 public:
  /// Stopped, and without a time-out.
  tTimer() = default;
  tTimer(tDuration timeout, bool startNow, i32* status = nullptr);

  /// kBadMode while running.
  void setTimeout(tDuration timeout, i32* status = nullptr);
  /// kBadMode while running.
  void start(i32* status = nullptr);
  /// Stops the timer and forgets the elapsed time; the time-out stays.
  void clear();
  /// Clears, sets the time-out and starts.
  void restart(tDuration timeout, i32* status = nullptr);

  bool isRunning() const { return running_; }
  /// Whether the time-out was set under a status without an error.
  bool isValid() const { return valid_; }
  tDuration getDeadline() const { return {deadline_, unit_}; }

  u64 getCurrentTime(tTimerTimeUnit unit, i32* status = nullptr);
  /// 0 and a warning when the counter has run backwards.
  u64 getElapsedTime(tTimerTimeUnit unit, i32* status = nullptr);
  u64 getRemainingTime(tTimerTimeUnit unit, i32* status = nullptr);
  /// Also true when the clock cannot be read, so that no loop hangs on a broken one.
  bool isExpired(i32* status = nullptr);

  /// kNotStarted on a stopped timer, kBadMode at a level where the waster cannot be used.
  template <class tWaster = tTimerTimeWasterSleep>
  bool waitUntilExpired(i32* status = nullptr);

 private:
  void setDeadline(tDuration timeout, i32& status);
  // In the resolution unit.
  u64 readClock(i32& status);
  u64 measure(i32& status);

  tTimebase timebase_;
  u64 start_ = 0;
  u64 deadline_ = 0;
  tTimerTimeUnit unit_ = kNanoseconds;
  bool running_ = false;
  bool valid_ = false;
};

extern template class tTimer<tTimerTimebaseEfficient>;
extern template class tTimer<tTimerTimebasePrecise>;

using tEfficientTimer = tTimer<tTimerTimebaseEfficient>;
using tPreciseTimer = tTimer<tTimerTimebasePrecise>;

}  // namespace nQelPellam100
