/*
 * Measures elapsed time as the difference between two clock readings and compares it with a
 * deadline held in the timebase's resolution unit. `setDeadline` rounds the time-out up when it is
 * set; `start` stores the reading from which `measure` counts, and the elapsed, remaining and
 * expiry queries all build on `measure`. A null status pointer is replaced by a local word, so the
 * private helpers can take a reference and test it for errors in either case.
 */
#include "frame/timer.h"
#include "frame/status.h"

namespace nQelPellam100 {
namespace {

/// The caller's status word, or a fresh one when there is none.
class tOptionalWord {
 public:
  explicit tOptionalWord(i32* word) : word_(word != nullptr ? *word : own_) {}
  // A copy could be left with a `word_` that refers to the `own_` of the original.
  tOptionalWord(const tOptionalWord&) = delete;

  i32& operator*() { return word_; }
  bool isFatal() const { return word_ < 0; }
  void set(i32 code) { setStatusWord(word_, code); }

 private:
  // Declared before `word_`, so that it is initialised by the time the reference binds to it.
  i32 own_ = kSuccess;
  i32& word_;
};

}  // namespace

u64 convertTimeUnit(u64 value, tTimerTimeUnit from, tTimerTimeUnit to, const i32* status) {
  if (status != nullptr && *status < 0) return 0;
  const u64 ratio = tTimerUtility::conversionTable[from][to];
  // A larger enumerator is a coarser unit, so going finer multiplies and going coarser divides:
  // 1999 microseconds become 1 millisecond.
  return from >= to ? value * ratio : value / ratio;
}

template <class tTimebase>
tTimer<tTimebase>::tTimer(tDuration timeout, bool startNow, i32* status) {
  tOptionalWord word(status);
  if (startNow) start(&*word);
  // Not `setTimeout`, which would refuse with kBadMode once the timer has been started above.
  setDeadline(timeout, *word);
}

template <class tTimebase>
void tTimer<tTimebase>::setDeadline(tDuration timeout, i32& status) {
  unit_ = timebase_.getResolutionTimeUnit(&status);
  const u64 step = timebase_.getResolutionValue(&status);
  const u64 converted = convertTimeUnit(timeout.value, timeout.unit, unit_, &status);
  valid_ = status >= 0;

  // One step covers the part of a step that had passed at the start, another what the conversion cut off.
  deadline_ = converted + step;
  // Readings are multiples of the step, so only a deadline that lies on a multiple needs the
  // second step. In microseconds with a step of 10, 20500 ns convert to 20 and give 40, while
  // 25500 ns convert to 25 and give 35, which is first reached at 40.
  if (timeout.unit < unit_ && step != 0 && converted % step == 0) deadline_ += step;
  // If the sum wraps around, the time-out is used without the rounding.
  if (deadline_ < converted) deadline_ = converted;
}

template <class tTimebase>
void tTimer<tTimebase>::setTimeout(tDuration timeout, i32* status) {
  tOptionalWord word(status);
  if (word.isFatal()) return;
  if (running_) return word.set(kBadMode);
  setDeadline(timeout, *word);
}

template <class tTimebase>
void tTimer<tTimebase>::start(i32* status) {
  tOptionalWord word(status);
  if (word.isFatal()) return;
  if (running_) return word.set(kBadMode);
  start_ = readClock(*word);
  running_ = true;
}

template <class tTimebase>
void tTimer<tTimebase>::clear() {
  timebase_ = {};
  start_ = 0;
  running_ = false;
}

template <class tTimebase>
void tTimer<tTimebase>::restart(tDuration timeout, i32* status) {
  // Has to come first, as both calls below refuse a running timer.
  clear();
  setTimeout(timeout, status);
  start(status);
}

template <class tTimebase>
u64 tTimer<tTimebase>::readClock(i32& status) {
  const u64 step = timebase_.getResolutionValue(&status);
  return step * timebase_.getCounterValue(&status);
}

template <class tTimebase>
u64 tTimer<tTimebase>::measure(i32& status) {
  if (status < 0 || !running_) return 0;
  const u64 now = readClock(status);
  if (now >= start_) return now - start_;
  setStatusWord(status, kSystemFaultWarning);
  return 0;
}

template <class tTimebase>
u64 tTimer<tTimebase>::getCurrentTime(tTimerTimeUnit unit, i32* status) {
  tOptionalWord word(status);
  const u64 now = readClock(*word);
  return convertTimeUnit(now, timebase_.getResolutionTimeUnit(&*word), unit, &*word);
}

template <class tTimebase>
u64 tTimer<tTimebase>::getElapsedTime(tTimerTimeUnit unit, i32* status) {
  tOptionalWord word(status);
  const u64 elapsed = measure(*word);
  return convertTimeUnit(elapsed, timebase_.getResolutionTimeUnit(&*word), unit, &*word);
}

template <class tTimebase>
u64 tTimer<tTimebase>::getRemainingTime(tTimerTimeUnit unit, i32* status) {
  tOptionalWord word(status);
  const u64 elapsed = getElapsedTime(unit, &*word);
  const u64 deadline = convertTimeUnit(deadline_, unit_, unit, &*word);
  // Both sides were truncated before this, so a coarse unit can give 0 shortly before expiry: for
  // a deadline of 5001000 ns and 5000500 ns elapsed, 5 - 5 milliseconds remain.
  return deadline > elapsed ? deadline - elapsed : 0;
}

template <class tTimebase>
bool tTimer<tTimebase>::isExpired(i32* status) {
  tOptionalWord word(status);
  const u64 elapsed = measure(*word);
  // A timer that was never given a time-out has a deadline of 0 and so counts as expired even when
  // stopped.
  return word.isFatal() || elapsed >= deadline_;
}

template <class tTimebase>
template <class tWaster>
bool tTimer<tTimebase>::waitUntilExpired(i32* status) {
  tOptionalWord word(status);
  if (!running_) word.set(kNotStarted);
  if (word.isFatal()) return false;

  const tTimerTimeUnit unit = tWaster::getResolutionTimeUnit(&*word);
  // Expiry is tested again after each sleep, because the remaining time may have been truncated.
  // An error in the word makes `isExpired` true, which ends the loop; the return below therefore
  // looks at the word as well.
  while (!isExpired(&*word)) {
    if (!tWaster::canSleepNow()) word.set(kBadMode);
    tWaster::sleep(getRemainingTime(unit, &*word), unit, &*word);
  }
  return !word.isFatal() && isExpired(&*word);
}

template class tTimer<tTimerTimebaseEfficient>;
template class tTimer<tTimerTimebasePrecise>;
template bool tEfficientTimer::waitUntilExpired<tTimerTimeWasterSleep>(i32*);
template bool tPreciseTimer::waitUntilExpired<tTimerTimeWasterSleep>(i32*);
template bool tPreciseTimer::waitUntilExpired<tTimerTimeWasterSpin>(i32*);

}  // namespace nQelPellam100
