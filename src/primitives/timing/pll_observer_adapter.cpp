#include "primitives/timing/pll_observer_adapter.h"

#include "frame/rollback.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tPLLObserverAdapter";

tPLLObserverAdapter::tPLLObserverAdapter(iErrorReporter* observer, tStatus2& status) : observer_(observer) {
  if (observer == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
}

void tPLLObserverAdapter::onPLLEvent(i32 code) {
  if (observer_ == nullptr) return;
  tStatus2 event;
  setTStatus2(event, code, {kSource, __LINE__});
  observer_->report(event);
}

void tPLLSubscription::registerObserver(iEventNotifierAdapter* observer, tStatus2& status) {
  if (observer == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (status.isFatal()) return;
  observer_ = observer;
  if (pll_ == nullptr) return;

  unregister();
  adapter_ = make<tPLLObserverAdapter>(status, observer, status);
  if (adapter_) pll_->registerObserver(adapter_.get(), status);
}

void tPLLSubscription::setEnabled(bool enabled, tStatus2& status) {
  if (status.isFatal() || !adapter_) return;
  if (enabled) {
    pll_->enableObserver(adapter_.get(), status);
  } else {
    pll_->disableObserver(adapter_.get(), status);
  }
}

void tPLLSubscription::unregister() {
  if (adapter_) runDiscarded([&](tStatus2& step) { pll_->unregisterObserver(adapter_.get(), step); });
  adapter_.reset();
}

}  // namespace nQelPellam100
