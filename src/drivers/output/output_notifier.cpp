#include "drivers/output/output_notifier.h"

namespace nQelVarnel100 {
namespace {

using tNotifier = tKRX9OutputEventNotifierAdapter;

constexpr bool runsOnAfterAnError(const tDeviceCaps& caps) { return caps.kindWord == 4 || caps.kindWord == 9; }

}  // namespace

void tNotifier::attach(iHardwareEventObserver* observer, tStatus2& status) {
  timing_.setSecondPeerLink(this, status);
  timing_.setEventObserver(this, status);
  if (status.isFatal()) return;

  tHardwareEventNotifierBase::attach(observer, status);
  if (timing_.isWord4ClearAndWord8One()) timing_.setSource10Listener(this, status);
  observesFIFO_ = timing_.isWord13Set();
  if (observesFIFO_) timing_.getFIFO().setObserver(this, status);
}

void tNotifier::detach(tStatus2& status) {
  if (status.isFatal()) return;
  // The settings may have changed since the attach.
  if (std::exchange(observesFIFO_, false)) timing_.getFIFO().clearObserver(status);
  timing_.clearSecondPeerLink(status);
  timing_.clearEventObserver(status);
  timing_.clearSource10Listener(status);
  tHardwareEventNotifierBase::detach(status);
}

i32 tNotifier::diagnose() {
  tStatus2 own;
  if (timing_.getFIFO().isStatusBit26Set(own)) return kOutputUnderflow;
  return timing_.isStatusBit25Set(own) ? timing_.getStatusBit11Error() : kHardwareTimeout;
}

i32 tNotifier::checkEvent() {
  const i32 code = diagnose();
  if (!runsOnAfterAnError(caps_)) stopEngine();
  notifyError(code);
  return code;
}

}  // namespace nQelVarnel100
