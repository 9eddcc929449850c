/*
 * Holds what the kinds of timing engine share: the stored timing and trigger settings, the stop
 * request, the settle timer and the interrupt controller. Setting them programs no engine
 * register; a derived engine reads them back in its own commit. Sample counts join the counter
 * registers, read through the derived engine, with the wraps that the interrupt controller has
 * counted. A stop request sets a flag and wakes the waiter, and the flag stays set until a derived
 * `arm` clears it.
 */
#include "primitives/engines/timing_engine.h"

#include <qel/hrt/thread.h>

#include <memory>

namespace nQelPellam100 {
namespace {

using tEngine = tBaseVibrexTimingEnginePrimitive;

constexpr char kSource[] = "tBaseVibrexTimingEnginePrimitive";
// In the register's own numbering, before any translation.
constexpr u32 kFirstTriggeredState = 2;

}  // namespace

tEngine::tBaseVibrexTimingEnginePrimitive(const tTimingEngineTraits& traits, tInterruptSourceDispatcher& dispatcher,
                                          iFIFOAdapter& fifo, tStatus2& status)
    : waitStopped_(traits.waitStopped), fifo_(fifo), interrupts_(dispatcher, traits.sources, status) {}

void tEngine::setTimingSettings(const tVibrexTimingEngineData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  // `timing()` hands out a reference to this very member, and destroying it first would leave
  // nothing to copy from.
  if (&settings != &timing_) {
    // Built anew, because after an assignment one lost allocation would stay to fail every later task.
    std::destroy_at(&timing_);
    std::construct_at(&timing_, settings);
  }
  // A failed allocation is recorded in the copy and reaches the caller here.
  reportFailure(timing_, status, {kSource, __LINE__});
  interrupts_.setExpectsReferenceTrigger(timing_.softwareTimed == 0 && timing_.referenceMode != 0 &&
                                         timing_.pretriggerCount != 0);
}

void tEngine::setTriggerSettings(const tVibrexTriggerSettings& settings, tStatus2& status) {
  if (status.isNotFatal()) triggers_ = settings;
}

void tEngine::commit(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 58}); }
void tEngine::arm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 62}); }
void tEngine::start(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 66}); }
void tEngine::stop(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 70}); }
void tEngine::disarm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 74}); }
void tEngine::uncommit(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 78}); }

void tEngine::requestStop(tStatus2& status) {
  if (status.isFatal()) return;
  // Set before the wake, so that the woken thread finds the flag and does not take the wake for a
  // trigger.
  stopRequested_ = true;
  interrupts_.wakeWaiter();
}

bool tEngine::needsTriggerListener() const {
  // A run with a reference trigger, a finite count and hardware timing. The pretrigger count plays
  // no part, unlike in `setTimingSettings`.
  return timing_.referenceMode != 0 && timing_.continuous == 0 && timing_.softwareTimed == 0;
}

iFIFOAdapter* tEngine::getFifoAdapter(tStatus2& status) { return status.isFatal() ? nullptr : &fifo_; }

bool tEngine::isTriggered(tStatus2& status) {
  return status.isNotFatal() && readEngineState(status) >= kFirstTriggeredState;
}

bool tEngine::waitForReferenceTrigger(u32 timeoutMs, u64& position, tStatus2& status) {
  if (!interrupts_.waitForAcquisitionStart(timeoutMs, position, status)) return false;
  // A stop request wakes the same wait as the trigger, so a successful return still has to be told
  // apart from a stop.
  if (stopRequested_) {
    setTStatus2(status, kOperationStopped, waitStopped_);
    return false;
  }
  // The wraps form the upper 32 bits and are widened before the shift. One wrap, a counter of 5
  // and 100 pretrigger samples give 4294967296 + 5 + 100 = 4294967401.
  position = (u64{interrupts_.getWaitCounterWraps()} << 32 | readWaitCounter(status)) + timing_.pretriggerCount;
  return true;
}

void tEngine::setEventReporter(iHardwareEventNotifier* notifier, tStatus2& status) {
  if (status.isNotFatal()) interrupts_.setNotifier(notifier);
}

tAcquisitionProgress tEngine::readProgress(tStatus2& status) {
  tAcquisitionProgress progress;
  progress.referenceMode = timing_.referenceMode != 0;
  progress.continuous = timing_.continuous != 0;
  progress.pretriggerCount = timing_.pretriggerCount;
  progress.totalCount = timing_.totalCount;
  const auto readCounters = [&] {
    // The register gives the low part, and the expiries counted by interrupt extend it.
    progress.remaining = readExtendedCounter([&] { return readRemainingCounter(status); },
                                             [&] { return interrupts_.getCountExpiries(); });
    progress.waiting =
        readExtendedCounter([&] { return readWaitCounter(status); }, [&] { return interrupts_.getWaitCounterWraps(); });
  };

  const u32 before = readEngineState(status);
  readCounters();
  const u32 after = readEngineState(status);
  // If the state changed during the reading, the counters may belong to the old one. They are read
  // once more, to go with the state that is returned.
  if (after != before) readCounters();
  progress.referenceEvents = interrupts_.getReferenceTriggers();
  progress.state = static_cast<i32>(after);
  return progress;
}

void tEngine::startSettleTimer(u32 microseconds, tStatus2& status) {
  if (status.isNotFatal()) settleTimer_.restart({microseconds, kMicroseconds}, &status.word());
}

void tEngine::waitSettleTimer(tStatus2& status) {
  if (status.isFatal() || !settleTimer_.isRunning()) return;
  // Expiry, a stop request or an error ends the loop. A stop sets no error, so the caller goes on
  // and has to check the engine itself.
  while (!settleTimer_.isExpired(&status.word()) && !stopRequested_ && status.isNotFatal()) {
    tThreadUtility::yield(nullptr, &status.word());
  }
}

bool tEngine::isStartedBySoftware() const {
  // A software-timed task counts as started by software whatever its start terminal says.
  return timing_.softwareTimed != 0 || triggers_.startTerminal == tVibrexTriggerSettings::kSoftware;
}

}  // namespace nQelPellam100
