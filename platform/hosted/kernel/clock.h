#pragma once

#include <qel/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Virtual time. There is one clock for all threads, and it moves only while every thread is inside the platform:
// waiting, sleeping, yielding or reading the clock. It then goes straight to the earliest deadline or hardware event.
// So a long time-out costs nothing, and no thread ever loses time because the machine ran another one.
namespace hosted {

/// A span, or a moment counted from the last reset.
using tTime = std::chrono::nanoseconds;
inline constexpr tTime kNever = tTime::max();

/// Looks at the clock without moving it.
tTime now();

/// Lets time pass: the hardware runs, interrupts arrive and other threads get their turn.
void advance(tTime span);

/// Lets time pass until the condition holds, which is tested every `interval`; false when the limit came first.
bool advanceUntil(const std::function<bool()>& condition, tTime limit = std::chrono::seconds(10),
                  tTime interval = std::chrono::microseconds(100));

/// Delivers pending interrupts and lets all other threads run until they sleep or wait. Only one thread may call it.
void settle();

/// How often, since the last reset, a wait found that the clock had stood still for a quarter of a second and looked
/// for threads that block outside the platform.
u64 absenceChecks();

/// A thread that the clock knows from its start, and whose join counts as a wait. Other threads become known at their
/// first platform call, and one that blocks outside the platform holds the clock up for a quarter of a second. One
/// that runs, or waits for a processor, holds it up for as long as that lasts.
class tThread {
 public:
  enum tRole {
    kCaller,
    kBackground,  // its waits never move the clock on their own
  };

  explicit tThread(std::function<void()> body, tRole role = kCaller);
  tThread(tThread&&) = default;
  ~tThread() { join(); }

  void join();
  bool joinable() const { return thread_.joinable(); }

 private:
  std::shared_ptr<struct tThreadState> state_;
  std::thread thread_;
};

}  // namespace hosted
