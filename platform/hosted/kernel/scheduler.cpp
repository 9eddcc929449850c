#include "platform/hosted/kernel/scheduler.h"

#include <qel/hrt/halt.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/hosted/kernel/device_bus.h"
#include "platform/hosted/kernel/verifier.h"

namespace hosted {

using namespace std::chrono_literals;

/// One blocked call.
struct tWait {
  const std::function<bool()>& condition;
  tTime deadline;
  bool spinning;

  bool isOver() const { return now() >= deadline || (condition && condition()); }
};

struct tThreadState {
  bool background = false;
  const tWait* wait = nullptr;  // null while the thread runs
  bool absent = false;          // blocked outside the platform, as far as can be told
  std::atomic<bool> finished = false;
  std::condition_variable wakeUp;

  /// Whether time should pass for this thread's sake.
  bool wantsTime() const { return wait != nullptr && (!background || wait->spinning); }
};

namespace {

// Both in real time.
constexpr auto kAbsenceLimit = 250ms;
constexpr auto kDeadlockLimit = 20s;

class tScheduler {
 public:
  std::shared_ptr<tThreadState> admit(bool background) {
    auto thread = std::make_shared<tThreadState>();
    thread->background = background;
    std::lock_guard lock(mutex_);
    threads_.push_back(thread.get());
    return thread;
  }

  void retire(tThreadState& thread) {
    std::lock_guard lock(mutex_);
    std::erase(threads_, &thread);
    thread.finished = true;
    // Those who are left may all be blocked, and then one of them has to move the clock.
    for (tThreadState* other : threads_) other->wakeUp.notify_one();
  }

  void block(tThreadState& self, const tWait& wait) {
    std::unique_lock lock(mutex_);
    ++blocked_;
    self.absent = false;
    self.wait = &wait;
    tTime stalled{};
    for (wakeThoseWhoCanGoOn(&self); !wait.isOver(); wakeThoseWhoCanGoOn(&self)) {
      if (isIdle() && step(self, lock)) {
        stalled = {};
        continue;
      }
      const u64 progress = progress_;
      if (self.wakeUp.wait_for(lock, kAbsenceLimit) != std::cv_status::timeout || progress != progress_) {
        stalled = {};
      } else if (self.wantsTime()) {
        for (tThreadState* thread : threads_) thread->absent = thread->wait == nullptr;
        if ((stalled += kAbsenceLimit) > kDeadlockLimit) ssHalt("deadlock: a wait that nothing will end");
      }
    }
    self.wait = nullptr;
    --blocked_;
  }

  void wake() {
    if (blocked_ == 0) return;
    std::lock_guard lock(mutex_);
    ++progress_;
    wakeThoseWhoCanGoOn(nullptr);
  }

  /// For a condition only, which runs with the scheduler locked.
  bool othersAreAtRest(const tThreadState& self) const {
    return std::ranges::all_of(threads_, [&](const tThreadState* thread) {
      if (thread == &self || thread->absent) return true;
      return thread->wait != nullptr && !thread->wait->spinning && !thread->wait->isOver();
    });
  }

  std::atomic<tTime> clock{};

 private:
  bool isIdle() const {
    const auto isBlocked = [](const tThreadState* t) { return t->absent || (t->wait && !t->wait->isOver()); };
    return std::ranges::all_of(threads_, isBlocked) && std::ranges::any_of(threads_, &tThreadState::wantsTime);
  }

  /// With every thread blocked, makes the next thing happen; false when there is none.
  bool step(tThreadState& self, std::unique_lock<std::mutex>& lock) {
    if (currentLevel() == kPassiveLevel && isInterruptPending()) {
      const tWait* wait = std::exchange(self.wait, nullptr);
      lock.unlock();
      deliverInterrupts();
      lock.lock();
      self.absent = false;
      self.wait = wait;
    } else {
      tTime next = std::max(nextHardwareEvent(), now() + 1ns);
      for (const tThreadState* thread : threads_) {
        if (thread->wait != nullptr) next = std::min(next, thread->wait->deadline);
      }
      if (next == kNever) return false;
      clock = next;
      advanceHardware(next);
    }
    ++progress_;
    return true;
  }

  /// Only those: waking every thread at every step would make a full chassis crawl.
  void wakeThoseWhoCanGoOn(const tThreadState* self) {
    for (tThreadState* thread : threads_) {
      if (thread == self || thread->wait == nullptr || !thread->wait->isOver()) continue;
      thread->wakeUp.notify_one();
      ++progress_;
    }
  }

  std::mutex mutex_;
  std::vector<tThreadState*> threads_;
  std::atomic<u32> blocked_ = 0;
  u64 progress_ = 0;  // tells a sleeper that the others have not stalled
};

tScheduler& scheduler() { return immortal<tScheduler>(); }

thread_local tIrql level = kPassiveLevel;
thread_local bool serving = false;
thread_local tThreadState* thisThread = nullptr;

/// Makes the calling thread known to the scheduler until it ends.
void enrol(std::shared_ptr<tThreadState> state) {
  struct tEnrolment {
    std::shared_ptr<tThreadState> state;
    ~tEnrolment() { scheduler().retire(*state); }
  };
  thisThread = state.get();
  thread_local const tEnrolment enrolment{std::move(state)};
}

tThreadState& self() {
  if (thisThread == nullptr) enrol(scheduler().admit(false));
  return *thisThread;
}

// The loading thread is known from the start, and stays so while static destructors run.
struct tLoadingThread {
  std::shared_ptr<tThreadState> state = scheduler().admit(false);
  tLoadingThread() { thisThread = state.get(); }
};
[[maybe_unused]] const tLoadingThread& loadingThread = immortal<tLoadingThread>();

const tResetHook resetHook([] {
  scheduler().clock = tTime{};
  level = kPassiveLevel;
});

void passTime(tTime span, bool spinning) {
  takeInterrupts();
  scheduler().block(self(), {nullptr, deadlineAfter(span), spinning});
  takeInterrupts();
}

}  // namespace

tIrql& currentLevel() { return level; }

bool& servingInterrupt() { return serving; }

tContext currentContext() {
  if (serving) return tContext::kInterrupt;
  return thisThread != nullptr && thisThread->background ? tContext::kBackground : tContext::kCaller;
}

u64 currentThreadId() { return reinterpret_cast<std::uintptr_t>(&self()); }

bool requirePassiveLevel(const char* operation) {
  if (level == kPassiveLevel) return true;
  reportViolation(std::string(operation) + " under a spin lock or on the interrupt path");
  return false;
}

tTime now() { return scheduler().clock; }

tTime deadlineAfter(tTime span) {
  const tTime start = now();
  return span < kNever - start ? start + span : kNever;
}

bool blockUntil(const std::function<bool()>& condition, tTime deadline) {
  scheduler().block(self(), {condition, deadline, false});
  return now() < deadline || condition();
}

void wakeBlockedThreads() { scheduler().wake(); }

void takeInterrupts() {
  // When a background thread gets to run is up to the machine, and the moment of an interrupt must not be.
  if (thisThread != nullptr && thisThread->background) return;
  if (level == kPassiveLevel && isInterruptPending()) deliverInterrupts();
}

void spinFor(tTime span) { passTime(span, true); }

void advance(tTime span) { passTime(span, false); }

bool advanceUntil(const std::function<bool()>& condition, tTime limit, tTime interval) {
  const tTime deadline = deadlineAfter(limit);
  while (!condition()) {
    if (now() >= deadline) return false;
    advance(interval);
  }
  return true;
}

void settle() {
  tThreadState& thread = self();
  do {
    takeInterrupts();
    blockUntil([&] { return scheduler().othersAreAtRest(thread); });
    advanceHardware(now());
  } while (level == kPassiveLevel && isInterruptPending());
}

tThread::tThread(std::function<void()> body, tRole role)
    : state_(scheduler().admit(role == kBackground)), thread_([state = state_, body = std::move(body)] {
        enrol(state);
        body();
      }) {}

void tThread::join() {
  if (!thread_.joinable()) return;
  blockUntil([this] { return state_->finished.load(); });
  thread_.join();
}

}  // namespace hosted
