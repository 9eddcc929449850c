/*
 * Implements a ring of count_ records starting at head_, guarded by one spin lock. The wake event
 * is signalled and reset under that same lock. A push therefore cannot slip in between a reader's
 * last pop and the reset and go unnoticed.
 */
#include "accessories/events/kernel_event_queue.h"

#include <qel/hrt/log.h>

#include <utility>

namespace nQelPellam100 {

namespace {

constexpr i32 kOverflowLogLevel = 20;

}  // namespace

void tKernelEventQueue::push(const tAccessoryEvent& event, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  mergeOrAppend(event);
  wakeEvent_.signal();
}

void tKernelEventQueue::mergeOrAppend(const tAccessoryEvent& event) {
  for (u32 position = 0; position < count_; ++position) {
    if (pending(position).deviceGUID != event.deviceGUID) continue;
    // A pulled event with retry count 0 overwrites a pending plugged one in its slot, while a
    // repeat with count 3 is dropped.
    if (event.retryCount == 0) pending(position) = event;
    return;
  }
  if (count_ < kCapacity) {
    // With head_ at 30 and count_ at 5, the record goes to slot 35 % 34 = 1.
    pending(count_++) = event;
  } else {
    _hrtLogEvent(kStatusComponent, "tKernelEventQueue.h:162", kOverflowLogLevel, "", "KernelEventQueue full");
  }
}

bool tKernelEventQueue::popFront(tAccessoryEvent& event, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return false;
  const bool any = count_ != 0;
  if (any) {
    event = pending(0);
    head_ = (head_ + 1) % kCapacity;
    --count_;
  }
  // This also covers a pop that finds nothing, as after clear, which leaves the event set.
  if (count_ == 0) wakeEvent_.reset();
  return any;
}

void tKernelEventQueue::clear(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard) count_ = 0;
}

void tKernelEventQueue::replaceWakeEvent(tEvent event, tStatus2& status) {
  // The parameter outlives the guard, so whichever object it ends up with is closed outside the lock.
  const tLockGuard guard(lock_, status);
  if (guard) std::swap(wakeEvent_, event);
}

}  // namespace nQelPellam100
