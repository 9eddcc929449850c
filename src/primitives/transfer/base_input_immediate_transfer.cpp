#include "primitives/transfer/base_input_immediate_transfer.h"

#include "frame/rollback.h"
#include "primitives/timing/input_timing_controller.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tBaseInputImmediateTransferPrimitive";

using tBase = tBaseInputImmediateTransferPrimitive;

}  // namespace

u32 tBase::readInPlace(tStatus2& status) {
  setTStatus2(status, kReadFormNotSupported, {kSource, __LINE__});
  return 0;
}

void tBase::setSettings(const tInputImmediateTransferData& settings, tStatus2& status) {
  if (status.isNotFatal()) settings_ = settings;
}

void tBase::attachTimingController(tKRX9InputTimingControllerPrimitive* controller, tStatus2& status) {
  if (status.isNotFatal()) controller_ = controller;
}

void tBase::arm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, __LINE__}); }

void tBase::disarm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, __LINE__}); }

iHardwareEventNotifier* tBase::getNotifier(tStatus2& status) const {
  iHardwareEventNotifier* const notifier = controller_ != nullptr ? controller_->getPLLObserver() : nullptr;
  if (notifier == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return status.isFatal() ? nullptr : notifier;
}

void tBase::commit(tStatus2& status) {
  // A run that cannot begin still leaves the last one's abort behind it.
  if (status.isNotFatal() && controller_ != nullptr) {
    aborted_ = false;
    abortCode_ = kSuccess;
  }
  if (iHardwareEventNotifier* notifier = getNotifier(status)) notifier->attach(this, status);
}

void tBase::start(tStatus2& status) {
  if (status.isNotFatal()) position_.restart();
}

void tBase::uncommit(tStatus2& status) {
  if (iHardwareEventNotifier* notifier = getNotifier(status)) notifier->detach(status);
}

void tBase::abort(tStatus2& status) {
  if (status.isNotFatal()) aborted_ = true;
}

void tBase::onError(i32 code) {
  abortCode_ = code;
  runDiscarded([&](tStatus2& step) { abort(step); });
}

void tBase::stampSamples(u32 count, iTimeStampSink* sink, tStatus2& status) {
  if (count == 0) return;
  if (position_.isDone()) setTStatus2(status, kReadPastEnd, {kSource, __LINE__});
  position_.stamp(sink, status);
}

}  // namespace nQelPellam100
