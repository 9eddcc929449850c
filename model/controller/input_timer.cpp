/*
 * Takes a sampling run through its states as triggers and sample clocks arrive. Arming loads the
 * first count and waits; the start trigger begins the run, and with its own clock the timer then
 * reschedules itself sample by sample. Each clock converts a point, raises its sources and only
 * then counts, which is where a run changes phase or ends.
 */
#include "model/controller/input_timer.h"

#include <vector>

namespace model {
namespace {

// Mode bits.
constexpr u32 kUsesReferenceTrigger = bit(13);
constexpr u32 kFinite = bit(16);
constexpr u32 kEndless = bit(17);

// Interrupt sources.
constexpr u32 kWaitCountWrapped = bit(7);
constexpr u32 kCountDone = bit(9);
constexpr u32 kReferenceTriggered = bit(11);

}  // namespace

void tInputTimer::arm(bool ownClock) {
  clock_.stop();
  ownClock_ = ownClock;
  state_ = kWaitingForStart;
  waitCount = 0;
  // The endless bit outranks the reference trigger here: such a run starts from the largest count,
  // whatever the count registers hold.
  remaining_ = mode_ & kEndless ? ~0u : mode_ & kUsesReferenceTrigger ? pretriggerCount_ : totalCount_;
}

void tInputTimer::stop() {
  state_ = kIdle;
  clock_.stop();
}

void tInputTimer::startTrigger() {
  const auto lock = board().lock();
  if (state_ != kWaitingForStart) return;
  state_ = mode_ & kUsesReferenceTrigger ? kPretrigger : kCounting;
  if (ownClock_) scheduleClock(delay_);
}

void tInputTimer::referenceTrigger() {
  const auto lock = board().lock();
  if (state_ != kWaitingForReference) return;
  state_ = kCounting;
  remaining_ = totalCount_;
  raise(kReferenceTriggered);
}

// The period is loaded anew for each sample, so the driver can change it during a run.
void tInputTimer::scheduleClock(u32 ticksLessOne) {
  // A register value of 99 gives 100 ticks, or 1 us.
  clock_.once(kTick * (i64{ticksLessOne} + 1), [this] {
    sampleClock();
    // The sample just taken may have ended the run, so this is asked only after it.
    if (isRunning()) scheduleClock(period_);
  });
}

void tInputTimer::sampleClock() {
  const auto lock = board().lock();
  if (!isRunning()) return;
  convert();
  raise(design_.sampleClockedSource);
  count();
}

void tInputTimer::convert() {
  // Without a new point nothing is delivered or raised here, but sampleClock still counts the
  // clock.
  if (!source_.convertPoint || !source_.convertPoint()) return;
  if (source_.circuit != nullptr && source_.circuit->isStreaming()) {
    std::vector<u32> values;
    while (const std::optional<u32> value = source_.pop()) values.push_back(*value);
    const u32 statusWord = source_.circuit->deliver(values);
    if (pushesStatus()) endpoint_.push(design_.statusPushChannel, statusWord);
  }
  raise(design_.pointConvertedSource);
}

void tInputTimer::count() {
  // Tests the value before the decrement, so a count of 3 runs out on the fourth clock.
  const bool ranOut = remaining_-- == 0;
  if (state_ == kWaitingForReference) {
    if (++waitCount == 0) raise(kWaitCountWrapped);
  } else if (ranOut && state_ == kPretrigger) {
    state_ = kWaitingForReference;
  } else if (ranOut) {
    raise(kCountDone);
    // The decrement has wrapped the counter from 0 to its largest value, so an endless run simply
    // counts on.
    if (mode_ & kEndless) return;
    remaining_ = totalCount_;
    state_ = mode_ & kFinite ? kDone : design_.afterCount;
  }
}

}  // namespace model
