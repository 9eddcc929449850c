#include "drivers/parts/event_notifier.h"

#include "frame/device_codes.h"
#include "frame/rollback.h"

namespace nQelVarnel100 {

void tHardwareEventNotifierBase::attach(iHardwareEventObserver* observer, tStatus2& status) {
  if (status.isNotFatal()) observer_ = observer;
}

void tHardwareEventNotifierBase::detach(tStatus2& status) {
  if (status.isNotFatal()) observer_ = nullptr;
}

void tHardwareEventNotifierBase::accessoryChanged() { stopWithNotice(kAccessoryChanged); }

void tHardwareEventNotifierBase::accessoryUnavailable() { stopWithNotice(kAccessoryAbsent); }

void tHardwareEventNotifierBase::stopEngine() {
  runDiscarded([&](tStatus2& own) { engine_.stop(own); });
}

void tHardwareEventNotifierBase::notifyError(i32 code) {
  if (iHardwareEventObserver* observer = observer_) observer->onError(code);
}

void tHardwareEventNotifierBase::stopWithNotice(i32 code) {
  stopEngine();
  if (iHardwareEventObserver* observer = observer_) observer->onNotice(code);
}

void tEventNotifierAdapterBase::attach(iHardwareEventObserver* observer, tStatus2& status) {
  if (status.isFatal()) return;
  tHardwareEventNotifierBase::attach(observer, status);
  interrupts_.setSource14Listener(&overrunListener_, status);
  fifo_.setListener(&overflowListener_, status);
  if (isFiniteRun()) interrupts_.setSource9Listener(&runEndedListener_, status);
  channels_.setListener(observer, status);
}

void tEventNotifierAdapterBase::detach(tStatus2& status) {
  if (status.isFatal()) return;
  tHardwareEventNotifierBase::detach(status);
  channels_.clearListener(status);
  interrupts_.clearSource9Listener(status);
  fifo_.clearListener(status);
  interrupts_.clearSource14Listener(status);
}

void tEventNotifierAdapterBase::onOverflow() {
  stopEngine();
  runDiscarded([&](tStatus2& own) { interrupts_.setWaitTimeoutIsError(true, own); });
  notifyError(kFIFOOverflow);
}

void tEventNotifierAdapterBase::onOverrun() {
  stopEngine();
  notifyError(interrupts_.getStatusBit11Error());
}

void tEventNotifierAdapterBase::onRunEnded() {
  runDiscarded([&](tStatus2& own) { channels_.abort(own); });
}

}  // namespace nQelVarnel100
