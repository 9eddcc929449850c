/*
 * Runs a worker thread that takes line events from its ring, checks each device through its
 * manager and posts the result to the user-mode queue. Registering a device starts the thread if
 * none runs, and removing the last one stops it. Both happen under lock_, which run and process do
 * not take, so the thread can be waited for while lock_ is held. The static state must be built
 * before the other calls.
 */
#include "accessories/events/scaling_checking_thread.h"

#include <utility>

#include "accessories/events/device_check.h"
#include "accessories/events/event_queue.h"
#include "frame/rollback.h"
#include "frame/static_object.h"

namespace nQelPellam100 {

namespace {

struct tState {
  tStatus2 construction;
  tAccScalingCheckingThread thread{construction};
};
constinit tStaticObject<tState> state;

}  // namespace

void tAccScalingCheckingThread::build() { state.construct(); }

void tAccScalingCheckingThread::destroy() { state.destroy(); }

void tAccScalingCheckingThread::shutDown() { state->thread.stopIfRunning(); }

tAccScalingCheckingThread::tAccScalingCheckingThread(tStatus2& status)
    : ring_(status), deviceMap_(status), lock_(status) {
  // The wake event is put in place before a thread exists and is not replaced later, as the ring's
  // wait requires.
  tEvent wakeEvent;
  wakeEvent.openForThread(status);
  ring_.replaceWakeEvent(std::move(wakeEvent), status);
}

tAccScalingCheckingThread::~tAccScalingCheckingThread() { stopIfRunning(); }

void tAccScalingCheckingThread::registerDevice(const tGUID& deviceGUID, tAccessoryManager* manager, tStatus2& status) {
  mergeStatus(status, state->construction);
  tAccScalingCheckingThread& self = state->thread;
  const tLockGuard guard(self.lock_, status);
  if (!guard) return;
  // The device is listed first, or the thread could drop an event of it that has been waiting.
  self.deviceMap_.add(deviceGUID, manager, status);
  if (self.controller_ || status.isFatal()) return;
  self.controller_ = tThreadControllerFactory::create({.thread = &self}, &status.word());
  if (!self.controller_) runDiscarded([&](tStatus2& step) { self.deviceMap_.remove(deviceGUID, step); });
}

void tAccScalingCheckingThread::unregisterDevice(const tGUID& deviceGUID, tStatus2& status) {
  tAccScalingCheckingThread& self = state->thread;
  const tLockGuard guard(self.lock_, status);
  if (!guard) return;
  // This needs the map's lock, which process holds throughout a check, so it cannot take the
  // device out while its manager is in use.
  self.deviceMap_.remove(deviceGUID, status);
  // After a failure the manager may still be listed, so the thread must not go on either.
  if (self.deviceMap_.size(status) == 0 || status.isFatal()) self.stopIfRunning();
  // Nor may the next thread find it there.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { self.deviceMap_.remove(deviceGUID, step); });
}

void tAccScalingCheckingThread::postEvent(const tAccessoryEvent& event, tStatus2& status) {
  state->thread.ring_.push(event, status);
}

void tAccScalingCheckingThread::stopIfRunning() {
  if (controller_) runDiscarded([&](tStatus2& step) { stop(step); });
}

void tAccScalingCheckingThread::stop(tStatus2& status) {
  // Emptying the ring makes room for the stop event even if all 34 slots were taken.
  runMerged(status, [&](tStatus2& step) { ring_.clear(step); });
  runMerged(status, [&](tStatus2& step) { ring_.push({tAccessoryEvent::kStop}, step); });
  runMerged(status, [&](tStatus2& step) { controller_->wait(&step.word()); });
  runMerged(status, [&](tStatus2& step) { tThreadControllerFactory::destroy(controller_, &step.word()); });
  controller_ = nullptr;
  mergeStatus(status, threadStatus_);
}

i32 tAccScalingCheckingThread::run() {
  while (threadStatus_.isNotFatal() && ring_.wait(threadStatus_)) {
    tAccessoryEvent event;
    // The ring can be empty although its event was set, since clear does not reset it; the failed
    // pop has done so now.
    if (!ring_.popFront(event, threadStatus_)) continue;
    // The stop event carries the default GUID and so is not looked up as a device.
    if (event.deviceGUID != tGUID()) process(event);
    if (event.type == tAccessoryEvent::kStop) break;
  }
  return 0;
}

/// Nobody is there to hear of a failure; it drops the event.
void tAccScalingCheckingThread::process(tAccessoryEvent event) {
  tStatus2 status;
  tCheckOutcome outcome = tCheckOutcome::kDone;
  deviceMap_.withManager(event.deviceGUID, status,
                         [&](tAccessoryManager& manager) { outcome = checkDevice(manager, event, status); });
  if (outcome == tCheckOutcome::kRetry) {
    // If the device has posted a fresh event meanwhile, the ring drops this repeat.
    ++event.retryCount;
    ring_.push(event, status);
  } else {
    // Line active (10) becomes plugged (0), any other code pulled (1). The new record's retry
    // count is 0, so it replaces one still pending for the device.
    const bool plugged = event.type == tAccessoryEvent::kLineActive;
    tAccEventQueue::push({plugged ? tAccessoryEvent::kPlugged : tAccessoryEvent::kPulled, event.deviceGUID}, status);
  }
}

}  // namespace nQelPellam100
