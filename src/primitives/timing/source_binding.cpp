#include "primitives/timing/source_binding.h"

#include "frame/rollback.h"

namespace nQelPellam100 {

void tSourceBinding::setListener(iInterruptListener* listener, const tStatus2& status) {
  if (status.isNotFatal()) listener_ = listener;
}

void tSourceBinding::setAction(iSchedulerAction* action, u32 parameter, const tStatus2& status) {
  if (status.isFatal()) return;
  actionParameter_ = parameter;
  action_ = action;
}

void tSourceBinding::restart() {
  actionCount_ = 0;
  slot().resetCallCounts();
  fired_ = false;
}

void tSourceBinding::enable(tStatus2& status) {
  if (status.isFatal()) return;
  restart();
  dispatcher_.enableSource(source_, true, status);
}

void tSourceBinding::quiesce(bool wasUsed, tStatus2& status) {
  if (wasUsed) disable(status);
  acknowledge(status);
}

void tSourceBinding::handle() {
  if (successor_ != nullptr) runDiscarded([&](tStatus2& step) { successor_->enable(step); });
  if (iInterruptListener* listener = listener_) listener->onInterrupt();
  if (iSchedulerAction* action = action_) {
    if (partner_ != nullptr) actionCount_ = u64{getCallCount()} + partner_->getFirstCallCount() - 1;
    action->notify(&actionCount_, actionParameter_);
    ++actionCount_;
  }
  if (event_ != nullptr) event_->signal();
  if (oneShot_) runDiscarded([&](tStatus2& step) { disable(step); });
}

}  // namespace nQelPellam100
