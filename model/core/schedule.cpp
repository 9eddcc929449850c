/*
 * Runs a board's delayed actions from a map keyed by due time, then by a rising sequence number,
 * so actions due together run in the order they were added. Callers' changes pass through tell,
 * which reports a moved next due time but stays silent while actions run. A timer holds the ticket
 * of its one pending action.
 */
#include "model/core/schedule.h"

#include <algorithm>

namespace model {

std::optional<tTime> tSchedule::nextDueTime() const {
  if (actions_.empty() || actionsLeft_ == 0) return std::nullopt;
  return actions_.begin()->first.first;
}

tSchedule::tTicket tSchedule::after(tTime delay, tAction action) {
  const std::optional<tTime> before = nextDueTime();
  const tTicket ticket{now() + delay, ++sequence_};
  actions_.emplace(ticket, std::move(action));
  tell(before);
  return ticket;
}

void tSchedule::cancel(tTicket ticket) {
  const std::optional<tTime> before = nextDueTime();
  actions_.erase(ticket);
  tell(before);
}

void tSchedule::advanceTo(tTime time) {
  const std::optional<tTime> before = nextDueTime();
  time = std::max(time, now_);
  running_ = true;
  while (actionsLeft_ != 0 && !actions_.empty() && actions_.begin()->first.first <= time) {
    --actionsLeft_;
    // Taken out of the map before it runs, so the action may add or cancel actions, its own ticket
    // included.
    const auto due = actions_.extract(actions_.begin());
    now_ = std::max(now_, due.key().first);
    due.mapped()();
  }
  running_ = false;
  now_ = std::max(now_, time);
  tell(before);
}

void tSchedule::dieAfter(u64 actions) {
  const std::optional<tTime> before = nextDueTime();
  actionsLeft_ = actions;
  tell(before);
}

void tSchedule::follow(tClock clock, std::function<void()> changed) {
  // Reads the old clock before it is replaced, so that time does not fall back to the last
  // action's.
  now_ = now();
  clock_ = clock;
  changed_ = std::move(changed);
  if (changed_) changed_();
}

void tSchedule::tell(std::optional<tTime> before) const {
  if (changed_ && !running_ && nextDueTime() != before) changed_();
}

void tTimer::once(tTime delay, tSchedule::tAction action) {
  stop();
  ticket_ = schedule_.after(delay, [this, action = std::move(action)] {
    ticket_.reset();
    action();
  });
}

void tTimer::every(tTime period, tSchedule::tAction action) {
  once(period, [this, period, action = std::move(action)] {
    // Re-armed before the action runs, so that a stop or restart inside the action reaches the
    // next period too.
    every(period, action);
    action();
  });
}

void tTimer::stop() {
  if (ticket_) schedule_.cancel(*ticket_);
  ticket_.reset();
}

}  // namespace model
