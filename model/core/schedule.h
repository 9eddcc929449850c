#pragma once

#include <qel/types.h>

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

  tTime now() const { return now_; }
  std::optional<tTime> nextDueTime() const;

  tTicket after(tTime delay, tAction action);
  void cancel(tTicket ticket) { actions_.erase(ticket); }

  // Runs everything that falls due up to `time`. Time never goes back.
  void advanceTo(tTime time);
  // The board's clock dies after that many more actions. A long wait beside a fast timer then costs nothing.
  void dieAfter(u64 actions) { actionsLeft_ = actions; }

 private:
  u64 actionsLeft_ = UINT64_MAX;
  tTime now_{};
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
