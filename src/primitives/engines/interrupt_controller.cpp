#include "primitives/engines/interrupt_controller.h"

#include <initializer_list>
#include <utility>

#include "frame/device_codes.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tVibrexInputInterruptControllerPrimitive";

using tController = tVibrexInputInterruptControllerPrimitive;

}  // namespace

tController::tVibrexInputInterruptControllerPrimitive(tInterruptSourceDispatcher& dispatcher,
                                                      const tTimingEngineSources& sources, tStatus2& status)
    : referenceEvent_(status),
      countExpired_(dispatcher, sources.countExpired),
      sampleClock_(dispatcher, sources.sampleClock),
      overrun_(dispatcher, sources.overrun),
      referenceTrigger_(dispatcher, sources.referenceTrigger),
      waitCounterWrapped_(dispatcher, sources.waitCounterWrapped) {
  referenceTrigger_.setEvent(&referenceEvent_);
}

void tController::setSource9Listener(iInterruptListener* listener, tStatus2& status) {
  countExpired_.setListener(listener, status);
}

void tController::setSource12Observer(iInterruptListener* observer, tStatus2& status) {
  sampleClock_.setListener(observer, status);
}

void tController::setSource12Action(iSchedulerAction* action, u32, tStatus2& status) {
  sampleClock_.setAction(action, 0, status);
}

void tController::setAISource13Observer(iInterruptListener*, tStatus2& status) {
  setTStatus2(status, kNotSupported, {kSource, __LINE__});
}

void tController::clearAISource13Observer(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, __LINE__}); }

void tController::setAISource13Action(iSchedulerAction* action, tStatus2& status) {
  if (action != nullptr) setTStatus2(status, kNotSupported, {kSource, 325});
}

void tController::setSource14Listener(iInterruptListener* listener, tStatus2& status) {
  overrun_.setListener(listener, status);
}

i32 tController::getStatusBit11Error() const { return kConversionOverrun; }

i32 tController::getStatusBit15Error() const { return kScanOverrun; }

bool tController::waitForAcquisitionStart(u32 timeoutMs, u64&, tStatus2& status) {
  if (status.isFatal()) return false;
  if (referenceEvent_.wait(timeoutMs, status)) return true;
  if (overflowed_) setTStatus2(status, kFIFOOverflow, {kSource, __LINE__});
  return false;
}

void tController::setWaitTimeoutIsError(bool isError, tStatus2& status) {
  if (status.isFatal()) return;
  overflowed_ = isError;
  if (isError) wakeWaiter();
}

void tController::commit(tStatus2& status) {
  if (status.isFatal()) return;
  countExpired_.install();
  if (sampleClock_.hasClient()) sampleClock_.install();
  if (overrun_.hasClient()) overrun_.install();
  if (!expectsReferenceTrigger_) return;
  referenceTrigger_.install();
  waitCounterWrapped_.install();
}

void tController::arm(tStatus2& status) {
  if (status.isFatal()) return;
  if (!std::exchange(armed_, true)) countExpired_.enable(status);
  if (sampleClock_.hasClient()) sampleClock_.enable(status);
  if (overrun_.hasClient()) overrun_.enable(status);
  if (!expectsReferenceTrigger_ || status.isFatal()) return;
  overflowed_ = false;
  referenceEvent_.reset();
  waitCounterWrapped_.enable(status);
  referenceTrigger_.enable(status);
}

void tController::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  if (expectsReferenceTrigger_) {
    referenceTrigger_.disable(status);
    waitCounterWrapped_.disable(status);
  }
  referenceTrigger_.acknowledge(status);
  waitCounterWrapped_.acknowledge(status);
  overrun_.quiesce(overrun_.hasClient(), status);
  sampleClock_.quiesce(sampleClock_.hasClient(), status);
  if (status.isNotFatal()) countExpired_.quiesce(std::exchange(armed_, false), status);
}

void tController::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  for (tSourceBinding* binding : {&referenceTrigger_, &waitCounterWrapped_, &overrun_, &sampleClock_, &countExpired_}) {
    binding->remove();
  }
  expectsReferenceTrigger_ = false;
  overrun_.setListener(nullptr, status);
  sampleClock_.setListener(nullptr, status);
  sampleClock_.setAction(nullptr, 0, status);
}

}  // namespace nQelPellam100
