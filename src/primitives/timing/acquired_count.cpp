/*
 * Works out how many samples a run has acquired from a snapshot of its counters. Both public
 * functions share computeCount and differ in the last state in which the down-counter still holds
 * the pretrigger count.
 */
#include "primitives/timing/acquired_count.h"

#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

constexpr i32 kLastStateBeforeTrigger = 4;

constexpr u64 join(u32 high, u32 low) { return u64{high} << 32 | low; }

/// The samples that a down-counter loaded for `count` has seen. The difference wraps in 32 bits, as the counter does.
constexpr u32 countedOf(u32 count, const tExtendedCounter& remaining) { return count - remaining.value - 1; }

u64 computeCount(const tAcquisitionProgress& run, i32 lastPretriggerState, tStatus2& status) {
  if (status.isFatal()) return 0;
  const u32 wraps = run.remaining.wraps;
  // Here the counter runs down from 0xFFFFFFFF, so its complement is the count: 0xFFFFFFFD gives
  // 2, and each wrap adds 2^32.
  if (!run.referenceMode) return join(wraps, ~run.remaining.value);

  const u64 ofTotal = countedOf(run.totalCount, run.remaining);
  const u64 ofFiniteTotal = wraps > 0 ? run.totalCount : ofTotal;
  // A continuous run starts the total again at each wrap: a total of 1000, 2 wraps and a value of
  // 899 make 100 + 2000.
  if (run.pretriggerCount == 0) return run.continuous ? ofTotal + u64{run.totalCount} * wraps : ofFiniteTotal;

  const u64 beforeTrigger = join(run.waiting.wraps, run.waiting.value) + run.pretriggerCount;
  if (run.referenceEvents != 0) return ofFiniteTotal + beforeTrigger;
  if (run.state < 0 || run.state > kLastStateBeforeTrigger) {
    setTStatus2(status, kUnexpectedEngineState, {"timingUtilities", __LINE__});
    return 0;
  }
  // Past lastPretriggerState the pretrigger samples are complete, and the waiting counter adds to
  // them.
  return run.state <= lastPretriggerState ? join(wraps, countedOf(run.pretriggerCount, run.remaining)) : beforeTrigger;
}

}  // namespace

u64 computeAcquiredCount(const tAcquisitionProgress& progress, tStatus2& status) {
  return computeCount(progress, kLastStateBeforeTrigger, status);
}

u64 computeAcquiredCountByState(const tAcquisitionProgress& progress, tStatus2& status) {
  constexpr i32 kLastPretriggerState = 2;
  return computeCount(progress, kLastPretriggerState, status);
}

}  // namespace nQelPellam100
