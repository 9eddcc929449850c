/*
 * Implements the mutexes, spin locks and events that a module opens through one interface.
 * syncOpen builds the object for the requested type and tracks it, and syncClose deletes it only
 * if it was tracked. Events keep their state in a shared block, so a process-side event and the
 * objects opened from its handle act on the same flag. A countdown can make a chosen lock
 * acquisition fail.
 */
#include "platform/hosted/hrt/sync.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/hosted/hrt/status_word.h"
#include "platform/hosted/kernel/lock_word.h"
#include "platform/hosted/kernel/scheduler.h"
#include "platform/hosted/kernel/verifier.h"

namespace hosted {
namespace {

tTime deadlineOf(u32 timeout) {
  return timeout == kWaitForever ? kNever : deadlineAfter(std::chrono::milliseconds(timeout));
}

}  // namespace

// Bit 0 is the set flag and the bits above count signals, so each signal adds 2. The event stays
// set until a reset; a wait does not consume it.
struct tEventState {
  bool wait(u32 timeout) {
    // A wait that may block is refused off passive level and just returns the current flag; a poll
    // with timeout 0 is allowed.
    if (timeout != 0 && !requirePassiveLevel("wait for an event")) return (state & kSet) != 0;
    // A signal releases those who wait even if a reset follows before they run.
    const u64 clear = state & ~kSet;
    const auto isReleased = [&] { return state != clear; };
    takeInterrupts();
    if (timeout == 0 && !isReleased()) spinFor(kPollCost);
    blockUntil(isReleased, deadlineOf(timeout));
    takeInterrupts();
    return isReleased() || timeout == kWaitForever;
  }

  void signal() {
    // Count and flag must change in one atomic step; a failed exchange reloads old and tries
    // again. State 3 becomes 5, since adding 2 leaves bit 0 alone.
    for (u64 old = state; !state.compare_exchange_weak(old, (old + kOneSignal) | kSet);) {
    }
    // Must follow the state change, or a woken thread could find its condition still false and
    // block again.
    wakeBlockedThreads();
  }

  // Clears the flag but keeps the count, which earlier waiters compare.
  void reset() { state &= ~kSet; }

  static constexpr tTime kPollCost = std::chrono::microseconds(1);
  static constexpr u64 kSet = 1;
  static constexpr u64 kOneSignal = 2;

  // The flag and the count of signals share a word, or a waiter could see one signal twice.
  std::atomic<u64> state = 0;
};

namespace {

constexpr char kObject[] = "sync object";

struct tUserEvents {
  std::mutex mutex;
  std::map<u64, std::shared_ptr<tEventState>> byHandle;
  u64 lastHandle = 0;
};

tUserEvents& userEvents() { return immortal<tUserEvents>(); }

// Zero means that no failure is pending; otherwise the number of acquisitions up to and including
// the one that fails.
std::atomic<u32> acquisitionsToFailure = 0;
std::atomic<i32> acquisitionFailure = 0;

const tResetHook resetHook([] { failAcquisition(0, kSuccess); });

// Called by both lock types before they take the lock, so a refusal leaves it untouched. With a
// count of 3, two calls pass and the third reports the code; the count is then 0 and later calls
// pass. Calls that arrive with an error are not counted.
bool mayAcquire(i32* status) {
  if (holdsError(status)) return false;
  if (acquisitionsToFailure.load(std::memory_order_relaxed) == 0 || --acquisitionsToFailure != 0) return true;
  report(status, acquisitionFailure);
  return false;
}

/// Refuses everything; each type of object overrides what it can do.
class tSyncObject : public iSync {
 public:
  virtual ~tSyncObject() = default;

  bool acquire(u32, i32*) override { return refuse(); }
  void release(i32*) override { refuse(); }
  bool wait(u32, i32*) override { return refuse(); }
  void signal(i32*) override { refuse(); }
  void reset(i32*) override { refuse(); }

 private:
  static bool refuse() {
    reportViolation("a lock used as an event, or an event as a lock");
    return false;
  }
};

class tMutexObject final : public tSyncObject {
 public:
  ~tMutexObject() override {
    if (tLockWord(word_).isHeld()) reportViolation("mutex closed while held");
  }

  bool acquire(u32 timeout, i32* status) override {
    if (!mayAcquire(status)) return false;
    requirePassiveLevel("wait for a mutex");
    return tLockWord(word_).acquire(deadlineOf(timeout));
  }

  void release(i32*) override { tLockWord(word_).release(); }

 private:
  // Holds the lock's whole state between calls, as each call builds a new tLockWord over it.
  u64 word_ = 0;
};

class tSpinLockObject final : public tSyncObject {
 public:
  ~tSpinLockObject() override {
    if (tLockWord(lock_.opaque).isHeld()) reportViolation("spin lock closed while held");
  }

  bool acquire(u32, i32* status) override {
    if (!mayAcquire(status)) return false;
    // The timeout is ignored. The old level is stored while the lock is held, so the next holder
    // cannot overwrite it before release has read it.
    previous_ = KeAcquireSpinLockRaiseToDpc(&lock_);
    return true;
  }

  void release(i32*) override { KeReleaseSpinLock(&lock_, previous_); }

 private:
  tKSpinLock lock_ = {};
  tIrql previous_ = kPassiveLevel;
};

class tEventObject final : public tSyncObject {
 public:
  // Sharing the state lets several objects use one event, and closing one does not disturb the
  // others.
  explicit tEventObject(std::shared_ptr<tEventState> state) : state_(std::move(state)) {}

  bool wait(u32 timeout, i32* status) override { return !holdsError(status) && state_->wait(timeout); }
  void signal(i32*) override { state_->signal(); }
  void reset(i32*) override { state_->reset(); }

 private:
  std::shared_ptr<tEventState> state_;
};

tSyncObject* openUserEvent(u64 handle) {
  std::lock_guard lock(userEvents().mutex);
  const auto found = userEvents().byHandle.find(handle);
  // Null for an unknown handle, which syncOpen turns into kBadSelector. Each successful open makes
  // a new object over the same state.
  return found != userEvents().byHandle.end() ? new tEventObject(found->second) : nullptr;
}

tSyncObject* create(const tSyncParameters& parameters) {
  switch (parameters.type) {
    case tSyncParameters::kMutex:
      return new tMutexObject;
    case tSyncParameters::kSpinLock:
      return new tSpinLockObject;
    case tSyncParameters::kCompletionEvent:
    case tSyncParameters::kEvent:
      // Both event types behave alike here; only the mode decides whether the state is new or
      // found by handle.
      if (parameters.mode == tSyncParameters::kUserHandle) return openUserEvent(parameters.handle);
      return new tEventObject(std::make_shared<tEventState>());
  }
  return nullptr;
}

}  // namespace

tUserEvent::tUserEvent() : state_(std::make_shared<tEventState>()) {
  std::lock_guard lock(userEvents().mutex);
  handle_ = ++userEvents().lastHandle;
  userEvents().byHandle[handle_] = state_;
}

// Only the handle goes away: later opens fail, while objects already opened keep the state alive.
tUserEvent::~tUserEvent() {
  std::lock_guard lock(userEvents().mutex);
  userEvents().byHandle.erase(handle_);
}

bool tUserEvent::isSet() const { return (state_->state & tEventState::kSet) != 0; }

bool tUserEvent::wait(u32 milliseconds) { return state_->wait(milliseconds); }

void failAcquisition(u32 n, i32 code) {
  // The code is stored before the count that arms it, or a concurrent acquisition could report the
  // previous code.
  acquisitionFailure = code;
  acquisitionsToFailure = n;
}

}  // namespace hosted

using namespace hosted;

iSync* syncOpen(const tSyncParameters& parameters, i32* status) {
  if (holdsError(status)) return nullptr;
  // Asked before anything is created, so a simulated shortage has nothing to undo.
  if (!mayAllocate(kSyncObject)) {
    report(status, kMemoryFull);
    return nullptr;
  }
  iSync* sync = create(parameters);
  if (sync == nullptr) {
    report(status, kBadSelector);
    return nullptr;
  }
  trackResource(sync, kObject);
  return sync;
}

void syncClose(iSync* sync, i32*) {
  // Untracking comes first, so a pointer it does not recognise is not deleted. The cast reaches
  // the virtual destructor, through which the locks report being closed while held.
  if (sync != nullptr && untrackResource(sync, kObject)) delete static_cast<tSyncObject*>(sync);
}
