#include "frame/polling.h"

#include <qel/hrt/thread.h>

namespace nQelPellam100 {

tHardwarePollingTimer::tHardwarePollingTimer(tStatus2& status, i32 timeoutCode, tDuration timeout)
    : timer_(timeout, true), status_(status), timeoutCode_(timeoutCode) {}

bool tHardwarePollingTimer::checkTimeout(const tOrigin& origin) {
  if (isNotExpired()) return false;
  setTStatus2(status_, timeoutCode_, origin);
  return true;
}

namespace {

/// The polling timer's two calls, on the precise timebase.
class tPrecisePollingTimer {
 public:
  tPrecisePollingTimer(tStatus2& status, i32 timeoutCode, tDuration timeout)
      : timer_(timeout, true), status_(status), timeoutCode_(timeoutCode) {}

  bool isNotExpired() { return !timer_.isExpired(); }
  bool checkTimeout(const tOrigin& origin) {
    if (isNotExpired()) return false;
    setTStatus2(status_, timeoutCode_, origin);
    return true;
  }

 private:
  tPreciseTimer timer_;
  tStatus2& status_;
  i32 timeoutCode_;
};

template <class tPollingTimer>
bool pollWith(const tPoll& poll, tStatus2& status, bool (*isMet)(void* context), void* context) {
  tStatus2 timeout;
  tPollingTimer timer(timeout, poll.onTimeout, poll.limit);
  bool met = isMet(context);
  while (!met && timer.isNotExpired() && !(poll.leaveOnError && status.isFatal())) {
    if (poll.pause.yield) tThreadUtility::yield(nullptr, nullptr);
    if (poll.pause.sleepMilliseconds != 0) tThreadUtility::sleep(poll.pause.sleepMilliseconds, nullptr);
    met = isMet(context);
  }

  bool timedOut = !(met && poll.verdict == tVerdict::kLastRead) && timer.checkTimeout(poll.origin);
  if (timedOut && poll.verdict == tVerdict::kRecheck) timedOut = !isMet(context);
  if (timedOut) mergeStatus(status, timeout);
  return !timedOut && status.isNotFatal();
}

}  // namespace

bool pollUntil(const tPoll& poll, tStatus2& status, bool (*isMet)(void* context), void* context) {
  if (status.isFatal()) return false;
  if (poll.timebase == tTimebaseChoice::kPrecise) return pollWith<tPrecisePollingTimer>(poll, status, isMet, context);
  return pollWith<tHardwarePollingTimer>(poll, status, isMet, context);
}

void sleepFor(tDuration duration, tStatus2& status) {
  tEfficientTimer(duration, true, &status.word()).waitUntilExpired(&status.word());
}

void spinFor(tDuration duration, tStatus2& status) {
  tPreciseTimer(duration, true, &status.word()).waitUntilExpired<tTimerTimeWasterSpin>(&status.word());
}

}  // namespace nQelPellam100
