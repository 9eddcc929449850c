#pragma once

#include <qel/types.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace model {

using tTime = std::chrono::nanoseconds;
using namespace std::chrono_literals;

// The board's time: actions run in the order of their due times, and each sees its own due time as `now`.
class tSchedule {
 public:
  using tAction = std::function<void()>;
  using tTicket = std::pair<tTime, u64>;
  using tClock = tTime (*)();

  tTime now() const { return clock_ == nullptr || running_ ? now_ : std::max(now_, clock_()); }
  std::optional<tTime> nextDueTime() const;

  tTicket after(tTime delay, tAction action);
  void cancel(tTicket ticket);

  // Runs everything that falls due up to `time`. Time never goes back.
  void advanceTo(tTime time);
  // The board's clock dies after that many more actions. A long wait beside a fast timer then costs nothing.
  void dieAfter(u64 actions);

  // While it follows a clock, the time between actions is that clock's, so that a schedule with nothing due need not
  // be advanced; `changed` is called whenever nextDueTime() moves other than inside advanceTo. Following none, the
  // time stays where the clock left it.
  void follow(tClock clock, std::function<void()> changed);

 private:
  // Calls `changed_` if the next due time is no longer `before`.
  void tell(std::optional<tTime> before) const;

  u64 actionsLeft_ = UINT64_MAX;
  tTime now_{};
  bool running_ = false;
  tClock clock_ = nullptr;
  std::function<void()> changed_;
  u64 sequence_ = 0;
  std::map<tTicket, tAction> actions_;
};

// A device's countdown or clock. Starting it again, or destroying it, cancels what was pending.
class tTimer {
 public:
  explicit tTimer(tSchedule& schedule) : schedule_(schedule) {}
  ~tTimer() { stop(); }
  tTimer(const tTimer&) = delete;
  tTimer& operator=(const tTimer&) = delete;

  void once(tTime delay, tSchedule::tAction action);
  // The action may stop or restart the timer.
  void every(tTime period, tSchedule::tAction action);
  void stop();
  bool isRunning() const { return ticket_.has_value(); }

 private:
  tSchedule& schedule_;
  std::optional<tSchedule::tTicket> ticket_;
};

}  // namespace model
