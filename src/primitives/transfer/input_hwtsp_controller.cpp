#include "primitives/transfer/input_hwtsp_controller.h"

#include "frame/device_codes.h"
#include "frame/rollback.h"
#include "primitives/timing/fixed_point_time.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tKRX9InputHWTSPControllerPrimitive";

using tPrimitive = tKRX9InputHWTSPControllerPrimitive;
using enum iTimingSignalConfigurable::tOption;

}  // namespace

tPrimitive::tKRX9InputHWTSPControllerPrimitive(const tInputHWTSPHardware& hardware, iTimingSignalConfigurable* signals,
                                               iInputInterruptController* interrupts, tStatus2& status)
    : signals_(signals), interrupts_(interrupts) {
  if (signals == nullptr || interrupts == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  sampleEvent_.open(status);
  controller_ = make<tZorbelInputHWTSPController>(status, hardware, sampleEvent_, status);
}

tZorbelInputHWTSPController* tPrimitive::getController(tStatus2& status) const {
  if (!controller_) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return status.isFatal() ? nullptr : controller_.get();
}

iHardwareEventNotifier* tPrimitive::getNotifier(tStatus2& status) const {
  if (getController(status) == nullptr) return nullptr;
  iHardwareEventNotifier* const notifier = interrupts_->getPLLObserver();
  if (notifier == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return notifier;
}

void tPrimitive::setSettings(const tInputHWTSPControllerData& settings, tStatus2& status) {
  if (getController(status) == nullptr) return;
  updateTimeStamp();
  settings_ = settings;
  auto& parameters = controller_->parameters();
  parameters = {
      .sampleWaitMode = waitModeFromSettings(settings.sampleWaitMode, parameters.sampleWaitMode),
      .dataWaitMode = waitModeFromSettings(settings.dataWaitMode, parameters.dataWaitMode),
      .valuesPerSample = settings.valuesPerSample,
      .valueBytes = settings.valueBytes,
      .slotBytes = settings.slotBytes,
      // Assumed meanings, from here on.
      .skipCheckEnabled = settings.skipCheckEnable != 0,
      .skipIsWarning = settings.skipIsWarning != 0,
      .skipThreshold = settings.skipThreshold,
      .preCount = settings.preCountFlag != 0,
      .errorMask = tZorbelInputHWTSPController::kErrorBits,
      .preCountErrorMask = tZorbelInputHWTSPController::kErrorBits,
  };
}

void tPrimitive::release(tStatus2& status) {
  if (getController(status) != nullptr) controller_->releaseDMAChannel(status);
}

void tPrimitive::commit(tStatus2& status) {
  iHardwareEventNotifier* const notifier = getNotifier(status);
  if (notifier == nullptr) return;
  listening_ = waitsForInterrupt();
  if (listening_) interrupts_->setSource12Observer(&sampleClockListener_, status);
  notifier->attach(this, status);
  abortCode_ = kSuccess;
  controller_->configureStreamCircuit(status);
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { unhook(*notifier, step); });
}

void tPrimitive::arm(tStatus2& status) {
  if (getController(status) != nullptr) setTStatus2(status, kNotSupported, {kSource, __LINE__});
}

void tPrimitive::start(tStatus2& status) {
  if (getController(status) == nullptr) return;
  firstRead_ = true;
  aborted_ = false;
  controller_->configureStatusPush(status);
  signals_->setSignalOptionFields(waitsForInterrupt() ? kPushStatusAndInterrupt : kPushStatus, kPushStatus, kPushStatus,
                                  kPushStatus, status);
}

void tPrimitive::stop(tStatus2& status) {
  if (getController(status) == nullptr) return;
  signals_->setSignalOptionFields(kOff, kOff, kOff, kOff, status);
  controller_->stopAcquisition(status);
  if (isDoneTarget_ != nullptr) isDoneTarget_->executeSoftwareAction(tSoftwareActionForIsDoneEvent(), status);
}

void tPrimitive::uncommit(tStatus2& status) {
  if (getController(status) == nullptr) return;
  controller_->restoreStreamCircuit(status);
  if (iHardwareEventNotifier* notifier = getNotifier(status)) unhook(*notifier, status);
}

void tPrimitive::unhook(iHardwareEventNotifier& notifier, tStatus2& status) {
  notifier.detach(status);
  if (std::exchange(listening_, false)) interrupts_->clearSource12Observer(status);
}

void tPrimitive::abortRead(tStatus2& status) {
  if (getController(status) == nullptr) return;
  aborted_ = true;
  controller_->abort();
}

void tPrimitive::onError(i32 code) {
  onNotice(code == kFIFOOverflow || code == kSamplesOverwritten ? kSinglePointOverflow : code);
}

void tPrimitive::onNotice(i32 code) {
  abortCode_ = code;
  runDiscarded([&](tStatus2& step) { abortRead(step); });
}

u32 tPrimitive::read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) {
  if (getController(status) == nullptr || count == 0) return 0;
  const u64 sampleBytes = u64{settings_.valuesPerSample} * settings_.valueBytes;
  if (sampleBytes == 0) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (sampleBytes > bufferSize || sampleBytes * count > bufferSize) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return 0;
  if (std::exchange(firstRead_, false)) {
    timeStamp_ = tZUDSysInfo::getTime(&status.word());
    samplesSinceTimeStamp_ = 0;
  }

  tTransferDeadline deadline(timeoutMs);
  bool timedOut = false;
  u32 samples = 0;
  while (samples < count && status.isNotFatal() && !aborted_) {
    const u32 remainingMs = deadline.getRemainingMs();
    timedOut = remainingMs == 0;
    if (timedOut || !controller_->readSample(static_cast<u8*>(buffer) + samples * sampleBytes, remainingMs, status))
      break;
    ++samples;
  }
  if (samples < count) reportShortRead(timedOut, status);

  if (sink != nullptr && samples != 0 && status.isNotFatal()) {
    updateTimeStamp();
    sink->setFirstSampleTime(timeStamp_, status);
    sink->setSampleInterval(toTime(settings_.samplePeriod), status);
  }
  samplesSinceTimeStamp_ += samples;
  return samples;
}

void tPrimitive::updateTimeStamp() {
  timeStamp_ = advanceTime(timeStamp_, std::exchange(samplesSinceTimeStamp_, 0), toTime(settings_.samplePeriod));
}

void tPrimitive::reportShortRead(bool timedOut, tStatus2& status) const {
  if (aborted_) {
    const i32 code = abortCode_;
    setTStatus2(status, code < 0 ? code : kOperationAborted, {kSource, __LINE__});
  } else {
    setTStatus2(status, timedOut ? kOperationTimeout : kBadState, {kSource, __LINE__});
  }
}

u32 tPrimitive::readInPlace(tStatus2& status) {
  if (getController(status) != nullptr) setTStatus2(status, kReadFormNotSupported, {kSource, __LINE__});
  return 0;
}

}  // namespace nQelPellam100
