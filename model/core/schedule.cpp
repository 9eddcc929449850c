#include "model/core/schedule.h"

#include <algorithm>

namespace model {

std::optional<tTime> tSchedule::nextDueTime() const {
  if (actions_.empty() || actionsLeft_ == 0) return std::nullopt;
  return actions_.begin()->first.first;
}

tSchedule::tTicket tSchedule::after(tTime delay, tAction action) {
  const tTicket ticket{now_ + delay, ++sequence_};
  actions_.emplace(ticket, std::move(action));
  return ticket;
}

void tSchedule::advanceTo(tTime time) {
  time = std::max(time, now_);
  while (actionsLeft_ != 0 && !actions_.empty() && actions_.begin()->first.first <= time) {
    --actionsLeft_;
    const auto due = actions_.extract(actions_.begin());
    now_ = std::max(now_, due.key().first);
    due.mapped()();
  }
  now_ = std::max(now_, time);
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
    every(period, action);
    action();
  });
}

void tTimer::stop() {
  if (ticket_) schedule_.cancel(*ticket_);
  ticket_.reset();
}

}  // namespace model
