#include "primitives/transfer/base_input_immediate_transfer.h"

#include <algorithm>

#include "frame/rollback.h"
#include "primitives/timing/fixed_point_time.h"
#include "primitives/timing/input_timing_controller.h"

namespace nQelPellam100 {
namespace {

using tBase = tBaseInputImmediateTransferPrimitive;

}  // namespace

u32 tBase::readInPlace(tStatus2& status) {
  status.set(kReadFormNotSupported);
  return 0;
}

void tBase::setSettings(const tInputImmediateTransferData& settings, tStatus2& status) {
  if (status.isNotFatal()) settings_ = settings;
}

void tBase::attachTimingController(tKRX9InputTimingControllerPrimitive* controller, tStatus2& status) {
  if (status.isNotFatal()) controller_ = controller;
}

iHardwareEventNotifier* tBase::getNotifier(tStatus2& status) const {
  iHardwareEventNotifier* const notifier = controller_ != nullptr ? controller_->getPLLObserver() : nullptr;
  if (notifier == nullptr) status.set(kBadPointer);
  return status.isFatal() ? nullptr : notifier;
}

void tBase::commit(tStatus2& status) {
  iHardwareEventNotifier* const notifier = getNotifier(status);
  if (notifier == nullptr) return;
  aborted_ = false;
  abortCode_ = kSuccess;
  notifier->attach(this, status);
}

void tBase::start(tStatus2& status) {
  if (status.isFatal()) return;
  runStart_ = {};
  pointsRead_ = 0;
  done_ = false;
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
  if (done_) status.set(kReadPastEnd);
  if (status.isFatal() || sink == nullptr) return;

  if (settings_.hardwareTimed == 0) {
    sink->setFirstSampleTime(tZUDSysInfo::getTime(&status.word()), status);
    sink->setSampleInterval({}, status);
    return;
  }
  if (runStart_ == tAbsoluteTime{}) runStart_ = tZUDSysInfo::getTime(&status.word());
  const tAbsoluteTime interval = toTime(settings_.samplePeriod);
  sink->setFirstSampleTime(advanceTime(runStart_, pointsRead_, interval), status);
  sink->setSampleInterval(interval, status);
}

u32 tBase::limitToRemaining(u32 count) const {
  if (settings_.finiteAcquisition == 0) return count;
  // The limit is looked at after each point, so a transfer that is not done has at least one more.
  const u64 remaining = settings_.totalSamples > pointsRead_ ? settings_.totalSamples - pointsRead_ : 1;
  return static_cast<u32>(std::min<u64>(count, remaining));
}

void tBase::countPoint() {
  ++pointsRead_;
  if (settings_.finiteAcquisition != 0 && pointsRead_ >= settings_.totalSamples) done_ = true;
}

}  // namespace nQelPellam100
