/*
 * Presents the virtual clock as timebases, time wasters and an absolute time. Using them is what
 * moves the clock: counter reads and the spinning waster go through spinFor, the sleeping one
 * through advance. Amounts are turned into nanoseconds on the way in, and both timebases share one
 * set of settings that a reset restores.
 */
#include "platform/hosted/hrt/time.h"

#include <algorithm>
#include <atomic>

#include "platform/hosted/hrt/status_word.h"
#include "platform/hosted/kernel/scheduler.h"
#include "platform/hosted/kernel/verifier.h"

namespace hosted {
namespace {

// A read of a timebase costs a small share of what the reads of the same object have cost so far. A short poll thus
// sees fine steps, and one that lasts a minute needs only some two thousand rounds.
constexpr u64 kLeastReadCostNs = 100;
constexpr u64 kReadCostDivisor = 128;

constexpr u64 kPicosecondsPer[tTimerUtility::kUnitCount] = {
    1, 1'000, 1'000'000, 1'000'000'000, 1'000'000'000'000, 60'000'000'000'000, 3'600'000'000'000'000};

// The larger unit over the smaller, whichever comes first: ratio(3, 1) and ratio(1, 3) are both
// 10^9 / 10^3 = 1,000,000. The caller must know whether to multiply or divide.
constexpr u64 ratio(u32 a, u32 b) { return kPicosecondsPer[std::max(a, b)] / kPicosecondsPer[std::min(a, b)]; }

tTime toTime(u64 amount, tTimerTimeUnit unit) {
  const u64 factor = ratio(unit, kNanoseconds);
  // Picoseconds round down, so 2,500 of them become 2 ns. Coarser units saturate instead of
  // overflowing: 2,562,047 hours or more become kNever.
  if (unit < kNanoseconds) return tTime(amount / factor);
  return amount < kNever.count() / factor ? tTime(amount * factor) : kNever;
}

std::atomic<u64> preciseCounterReads = 0;
std::atomic<u64> sleepCalls = 0;

const tResetHook resetHook([] {
  timebaseSettings() = {};
  preciseCounterReads = 0;
  sleepCalls = 0;
});

}  // namespace

tTimebaseSettings& timebaseSettings() { return immortal<tTimebaseSettings>(); }

u64 preciseReads() { return preciseCounterReads; }

u64 sleeps() { return sleepCalls; }

}  // namespace hosted

using namespace hosted;

#define RATIOS(u) \
  { ratio(u, 0), ratio(u, 1), ratio(u, 2), ratio(u, 3), ratio(u, 4), ratio(u, 5), ratio(u, 6) }
const u64 tTimerUtility::conversionTable[kUnitCount][kUnitCount] = {RATIOS(0), RATIOS(1), RATIOS(2), RATIOS(3),
                                                                    RATIOS(4), RATIOS(5), RATIOS(6)};
#undef RATIOS

tTimerTimeUnit tTimerTimebase::getResolutionTimeUnit(i32*) const { return timebaseSettings().unit; }

u64 tTimerTimebase::getResolutionValue(i32* status) const { return holdsError(status) ? 0 : timebaseSettings().value; }

u64 tTimerTimebase::getCounterValue(i32* status) {
  const tTimebaseSettings& settings = timebaseSettings();
  report(status, settings.failure);
  if (holdsError(status)) return 0;
  // The cost stays at 100 ns until polled_ reaches 12,928, then grows with it. It is spent before
  // now() is read, so the value returned includes it.
  const u64 cost = std::max(kLeastReadCostNs, polled_ / kReadCostDivisor);
  polled_ += cost;
  spinFor(tTime(cost));
  return now() / toTime(settings.value, settings.unit) + settings.counterOffset;
}

u64 tTimerTimebasePrecise::getCounterValue(i32* status) {
  // Counted before the status is looked at, so a read that fails counts too.
  ++hosted::preciseCounterReads;
  return tTimerTimebase::getCounterValue(status);
}

tTimerTimeUnit tTimerTimeWasterSleep::getResolutionTimeUnit(i32*) { return kMicroseconds; }

bool tTimerTimeWasterSleep::canSleepNow() { return currentLevel() == kPassiveLevel; }

void tTimerTimeWasterSleep::sleep(u64 amount, tTimerTimeUnit unit, i32* status) {
  if (holdsError(status)) return;
  requirePassiveLevel("sleep");
  ++sleepCalls;
  advance(toTime(amount, unit));
}

tTimerTimeUnit tTimerTimeWasterSpin::getResolutionTimeUnit(i32*) { return kNanoseconds; }

bool tTimerTimeWasterSpin::canSleepNow() { return true; }

void tTimerTimeWasterSpin::sleep(u64 amount, tTimerTimeUnit unit, i32* status) {
  if (!holdsError(status)) spinFor(toTime(amount, unit));
}

tAbsoluteTime tZUDSysInfo::getTime(i32* status) {
  if (holdsError(status)) return {};
  constexpr i64 kSecond = tTime(std::chrono::seconds(1)).count();
  const i64 time = now().count();
  // The fraction is in units of 2^-64 seconds: at 1.5 s it is 2^63, beside kEpochSeconds + 1 whole
  // seconds. A remainder can take 30 bits, so the shift by 64 needs the wider type.
  return {static_cast<u64>((__uint128_t(time % kSecond) << 64) / kSecond), kEpochSeconds + time / kSecond};
}
