#include "platform/hosted/kernel/scheduler.h"

#include <fcntl.h>
#include <qel/hrt/halt.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string_view>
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
  std::atomic<pid_t> osThread = 0;     // 0 until it runs
  std::atomic<bool> entering = false;  // waiting for the scheduler's lock
  std::condition_variable wakeUp;

  /// Whether time should pass for this thread's sake.
  bool wantsTime() const { return wait != nullptr && (!background || wait->spinning); }
};

namespace {

thread_local tThreadState* thisThread = nullptr;

/// Whether the machine has the thread blocked (in a lock, a join, a sleep) rather than running or ready to run. A
/// thread that the machine keeps waiting for a processor is about to go on, and must not lose time for that.
bool isAsleep(const tThreadState& thread) {
  const pid_t id = thread.osThread;
  if (id == 0 || thread.entering.load(std::memory_order_acquire)) return false;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(id));
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return true;  // gone
  char text[128];
  const ssize_t size = ::read(file, text, sizeof text);
  ::close(file);
  // The state follows the name, which is in parentheses and may itself hold one.
  const std::string_view stat(text, size > 0 ? size : 0);
  const size_t name = stat.rfind(')');
  if (name == std::string_view::npos || name + 2 >= stat.size()) return true;
  const char state = stat[name + 2];
  return state == 'S' || state == 'Z' || state == 'X';
}

// Both in real time. After the first, a wait looks for threads that the machine has blocked outside the platform.
constexpr auto kAbsenceLimit = 250ms;
constexpr auto kDeadlockLimit = 20s;

class tScheduler {
 public:
  std::shared_ptr<tThreadState> admit(bool background) {
    auto thread = std::make_shared<tThreadState>();
    thread->background = background;
    const auto lock = enter(thisThread);
    threads_.push_back(thread.get());
    return thread;
  }

  void retire(tThreadState& thread) {
    const auto lock = enter(&thread);
    std::erase(threads_, &thread);
    thread.finished = true;
    // Those who are left may all be blocked, and then one of them has to move the clock.
    for (tThreadState* other : threads_) other->wakeUp.notify_one();
  }

  void block(tThreadState& self, const tWait& wait) {
    auto lock = enter(&self);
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
        for (tThreadState* thread : threads_) thread->absent = thread->wait == nullptr && isAsleep(*thread);
        ++absenceChecks;
        if ((stalled += kAbsenceLimit) > kDeadlockLimit) {
          ssHalt("deadlock: a wait that nothing will end, or a thread that never comes back into the platform");
        }
      }
    }
    self.wait = nullptr;
    --blocked_;
  }

  void wake(tThreadState* caller) {
    if (blocked_ == 0) return;
    const auto lock = enter(caller);
    ++progress_;
    wakeThoseWhoCanGoOn(nullptr);
  }

  /// For a condition only, which runs with the scheduler locked.
  bool othersAreAtRest(const tThreadState& self) {
    return std::ranges::all_of(threads_, [&](tThreadState* thread) {
      if (thread == &self || isStillAbsent(*thread)) return true;
      return thread->wait != nullptr && !thread->wait->spinning && !thread->wait->isOver();
    });
  }

  std::atomic<tTime> clock{};
  std::atomic<u64> absenceChecks = 0;

 private:
  /// A thread that waits for this lock is on its way in, not blocked outside the platform.
  std::unique_lock<std::mutex> enter(tThreadState* thread) {
    std::unique_lock lock(mutex_, std::defer_lock);
    reenter(thread, lock);
    return lock;
  }
  static void reenter(tThreadState* thread, std::unique_lock<std::mutex>& lock) {
    if (thread != nullptr) thread->entering.store(true, std::memory_order_release);
    lock.lock();
    if (thread != nullptr) thread->entering.store(false, std::memory_order_relaxed);
  }

  /// An absent thread that woke up outside the platform runs again.
  static bool isStillAbsent(tThreadState& thread) { return thread.absent && (thread.absent = isAsleep(thread)); }

  bool isIdle() {
    const auto isBlocked = [](tThreadState* t) { return isStillAbsent(*t) || (t->wait && !t->wait->isOver()); };
    return std::ranges::all_of(threads_, isBlocked) && std::ranges::any_of(threads_, &tThreadState::wantsTime);
  }

  /// With every thread blocked, makes the next thing happen; false when there is none.
  bool step(tThreadState& self, std::unique_lock<std::mutex>& lock) {
    if (currentLevel() == kPassiveLevel && isInterruptPending()) {
      const tWait* wait = std::exchange(self.wait, nullptr);
      lock.unlock();
      deliverInterrupts();
      reenter(&self, lock);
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

/// Makes the calling thread known to the scheduler until it ends.
void enrol(std::shared_ptr<tThreadState> state) {
  struct tEnrolment {
    std::shared_ptr<tThreadState> state;
    ~tEnrolment() { scheduler().retire(*state); }
  };
  thisThread = state.get();
  state->osThread = ::gettid();
  thread_local const tEnrolment enrolment{std::move(state)};
}

tThreadState& self() {
  if (thisThread == nullptr) enrol(scheduler().admit(false));
  return *thisThread;
}

// The loading thread is known from the start, and stays so while static destructors run.
struct tLoadingThread {
  std::shared_ptr<tThreadState> state = scheduler().admit(false);
  tLoadingThread() {
    thisThread = state.get();
    state->osThread = ::gettid();
  }
};
[[maybe_unused]] const tLoadingThread& loadingThread = immortal<tLoadingThread>();

const tResetHook resetHook([] {
  scheduler().clock = tTime{};
  scheduler().absenceChecks = 0;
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

u64 absenceChecks() { return scheduler().absenceChecks; }

tTime deadlineAfter(tTime span) {
  const tTime start = now();
  return span < kNever - start ? start + span : kNever;
}

bool blockUntil(const std::function<bool()>& condition, tTime deadline) {
  scheduler().block(self(), {condition, deadline, false});
  return now() < deadline || condition();
}

void wakeBlockedThreads() { scheduler().wake(thisThread); }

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
