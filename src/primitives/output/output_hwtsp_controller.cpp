/*
 * Runs hardware-timed output in which the writer delivers a sample for an update and learns
 * afterwards whether it was in time. Settings come first; commit then ties the object to the PLL's
 * notifier and, when waiting by interrupt, to sources 12 and 13, and startWriting lets the timer
 * push its status word. The analog class writes codes straight to the channels' data registers and
 * passes the pushed word to checkAfterWrite. A notice from another thread is kept in one atomic
 * code and aborts the controller, which ends the write loop.
 */
#include "primitives/output/output_hwtsp_controller.h"

#include <algorithm>
#include <cstring>

#include "frame/rollback.h"
#include "primitives/output/ao_sequences.h"
#include "regmaps/controller/ao.h"

namespace nQelPellam100 {
namespace {

using tBase = tKRX9OutputHWTSPControllerPrimitive;
using tAnalog = tKRX9AO_HWTSPControllerPrimitive;

constexpr char kSource[] = "tKRX9OutputHWTSPControllerPrimitive";

constexpr i32 kWaitByInterrupt = 0;

// What the timer does at an update, besides updating.
constexpr u32 kNothing = 0;
constexpr u32 kPushStatus = 1;
// Chosen while listening_ is set, so that an update also raises the interrupt whose listener
// signals updateEvent_.
constexpr u32 kPushStatusAndInterrupt = 2;

constexpr tBase::tCheckMasks kAnalogCheckMasks = {.missedUpdate = 1u << 2, .late = 1u << 3};

}  // namespace

tBase::tKRX9OutputHWTSPControllerPrimitive(tKRX9OutputTimingControllerPrimitive& timing, tOutTimer& timer,
                                           tStatusPushMemoryManager& statusPush, tCheckMasks masks, tStatus2& status)
    : timing_(&timing), timer_(&timer), masks_(masks), updateEvent_(status) {
  // The event is declared before the controller and so outlives it. A default-constructed object
  // never gets here, and getController then reports kBadPointer.
  controller_.emplace(statusPush, updateEvent_);
}

tZorbelOutputHWTSPController* tBase::getController(tStatus2& status) {
  if (controller_ && status.isNotFatal()) return &*controller_;
  setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return nullptr;
}

iHardwareEventNotifier* tBase::getNotifier(tStatus2& status) {
  if (getController(status) == nullptr) return nullptr;
  iHardwareEventNotifier* const notifier = timing_->getPLLObserver();
  if (notifier == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return notifier;
}

void tBase::setSettings(const tOutputHWTSPControllerData& settings, tStatus2& status) {
  tZorbelOutputHWTSPController* const controller = getController(status);
  if (controller == nullptr) return;
  // A list that once lost an allocation stays marked, and must not fail the device's later tasks.
  if (settings_.channels.hasFailed()) tSequence<u32>().swap(settings_.channels);
  settings_ = settings;
  reportFailure(settings_.channels, status, {kSource, __LINE__});

  auto& parameters = controller->parameters();
  parameters = {.waitMode = waitModeFromSettings(settings.waitMode, parameters.waitMode),
                .lateIsWarning = settings.warnOnly != 0,
                .lateThreshold = settings.countLimit};
}

void tBase::commit(tStatus2& status) {
  iHardwareEventNotifier* const notifier = getNotifier(status);
  if (notifier == nullptr) return;
  getController(status)->configure(status);
  // Both sources are switched off before the observers change; startWriting enables them again if
  // listening_ is set.
  timing_->disableSource12(status);
  timing_->getFIFO().disableSource13(status);
  if (status.isFatal()) return;

  listening_ = settings_.waitMode == kWaitByInterrupt;
  if (listening_) {
    timing_->setSource12Observer(&listener_, status);
    timing_->getFIFO().setObserver(&listener_, status);
  }
  // Cleared before attaching, since a notice may arrive from another thread as soon as the
  // notifier knows this object, and must not be wiped out.
  rememberedCode_ = kSuccess;
  notifier->attach(this, status);
  // stopListening does nothing under a fatal status, so the rollback runs with a status of its
  // own.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { stopListening(step); });
}

void tBase::uncommit(tStatus2& status) {
  iHardwareEventNotifier* const notifier = getNotifier(status);
  if (notifier == nullptr) return;
  notifier->detach(status);
  timing_->clearEventObserver(status);
  stopListening(status);
}

void tBase::stopListening(tStatus2& status) {
  // Taking and clearing the flag together makes a second call harmless. Under a fatal status the
  // exchange is not reached, and the flag stays set for a later attempt.
  if (status.isFatal() || !std::exchange(listening_, false)) return;
  timing_->getFIFO().clearObserver(status);
  timing_->clearSource12Observer(status);
}

void tBase::arm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 175}); }

void tBase::disarm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 254}); }

void tBase::startWriting(tStatus2& status) {
  tZorbelOutputHWTSPController* const controller = getController(status);
  if (controller == nullptr) return;
  // The controller starts before the timer is told to push, and the interrupt sources follow last,
  // so that updates meet a controller that is already started. stopWriting goes through the same
  // steps backwards.
  controller->start(status);
  setUpdateOptions(listening_ ? kPushStatusAndInterrupt : kPushStatus, status);
  if (!listening_) return;
  timing_->enableSource12(status);
  timing_->getFIFO().enableSource13(status);
}

void tBase::stopWriting(tStatus2& status) {
  tZorbelOutputHWTSPController* const controller = getController(status);
  if (controller == nullptr) return;
  if (listening_) {
    timing_->disableSource12(status);
    timing_->getFIFO().disableSource13(status);
  }
  setUpdateOptions(kNothing, status);
  controller->stop(status);
  // Sent after the controller was told to stop, even if an earlier step failed; the target gets
  // the status as it then stands.
  if (isDoneTarget_ != nullptr) isDoneTarget_->executeSoftwareAction(tSoftwareActionForIsDoneEvent(), status);
}

void tBase::setUpdateOptions(u32 option, tStatus2& status) {
  if (status.isFatal()) return;
  // Both fields take the same option: 2 puts 0x800 into bits 11 to 10 and 0x20 into bits 5 to 4.
  timer_->reg030.setBits11To10(option, status).writeBits5To4(option, status);
  timer_->readStatusRegister(status);
}

u32 tBase::writeInPlace(tStatus2& status) {
  setTStatus2(status, kWriteFormNotSupported, {kSource, __LINE__});
  return 0;
}

void tBase::checkLastWrite(tStatus2& status) {
  if (auto* const controller = getController(status)) checkAfterWrite(controller->waitForUpdate(status), status);
}

void tBase::checkAfterWrite(u32 statusWord, tStatus2& status) {
  tZorbelOutputHWTSPController* const controller = getController(status);
  if (controller == nullptr) return;
  // Reading and resetting in one atomic step reports a notice once and does not lose one that
  // another thread stores meanwhile.
  setTStatus2(status, rememberedCode_.exchange(kSuccess), {kSource, __LINE__});
  // The two tests are independent: with the analog masks, a word of 12 acknowledges and reports
  // both conditions.
  if ((statusWord & masks_.missedUpdate) != 0) {
    timer_->writeReg0x28(kAcknowledgeSource9, status);
    controller->reportIfLate(kWriteMissedUpdate, kWriteMissedUpdateWarning, status);
  }
  if ((statusWord & masks_.late) != 0) {
    timer_->writeReg0x28(kAcknowledgeSource13, status);
    controller->reportIfLate(kWriteLate, kWriteLateWarning, status);
  }
}

void tBase::reportAbort(tStatus2& status) const {
  // A negative code is an error and explains the abort; success or a warning does not, so
  // kOperationAborted stands in for it. Unlike checkAfterWrite, this leaves the code in place.
  const i32 code = rememberedCode_;
  setTStatus2(status, code < 0 ? code : kOperationAborted, {kSource, __LINE__});
}

void tBase::interrupt() {
  if (controller_) controller_->abort();
}

void tBase::onNotice(i32 code) {
  i32 held = rememberedCode_;
  // A failed exchange reloads held, so the comparison is repeated against the newest code before
  // anything is overwritten.
  while (supersedes(code, held) && !rememberedCode_.compare_exchange_weak(held, code)) {
  }
  // The code is stored before the abort, so a writer that sees the abort can find the reason for
  // it.
  interrupt();
}

// ---- Analog output

tAnalog::tKRX9AO_HWTSPControllerPrimitive(tKRX9OutputTimingControllerPrimitive& timing, tAO& engine,
                                          tStatusPushMemoryManager& statusPush, tStatus2& status)
    : tImplements(timing, engine.outTimer, statusPush, kAnalogCheckMasks, status), engine_(&engine) {}

void tAnalog::commit(tStatus2& status) {
  const tSequence<u32>& channels = settings().channels;
  reportFailure(channels, status, {kSource, __LINE__});
  const auto hasNoRegister = [](u32 channel) { return channel >= kMaxChannels; };
  // Up to 16 channels numbered 0 to 15 pass; channel 16 is refused. This bounds the fill of
  // channels_ below and keeps the narrowing to u8 exact.
  if (channels.size() > kMaxChannels || std::any_of(channels.begin(), channels.end(), hasNoRegister)) {
    setTStatus2(status, kBadState, {kSource, __LINE__});
  }
  tBase::commit(status);
  if (status.isFatal()) return;
  channelCount_ = 0;
  for (const u32 channel : channels) channels_[channelCount_++] = static_cast<u8>(channel);
}

void tAnalog::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  tBase::uncommit(status);
  channelCount_ = 0;
}

u32 tAnalog::write(u32 count, u32, const void* data, u32 dataSize, tStatus2& status) {
  tZorbelOutputHWTSPController* const controller = getController(status);
  if (controller == nullptr || count == 0) return 0;
  if (!controller->isConfigured()) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  // Calculated in 64 bits so that a large count cannot wrap: 10 samples on 4 channels need 80
  // bytes.
  if (u64{count} * channelCount_ * sizeof(i16) > dataSize) setTStatus2(status, kBadState, {kSource, __LINE__});

  const auto* next = static_cast<const u8*>(data);
  u32 samples = 0;
  // An abort is noticed between samples, not between the channels of one. The counter advances
  // after the check, so a sample found late is still counted although its error ends the loop.
  for (; samples < count && status.isNotFatal() && !controller->isAborted(); ++samples) {
    for (u32 index = 0; index < channelCount_; ++index, next += sizeof(i16)) {
      i16 code = 0;
      std::memcpy(&code, next, sizeof(code));
      writeAOData(*engine_, channels_[index], code, status);
    }
    const u32 statusWord = controller->getStatusWord();
    controller->countWrite();
    checkAfterWrite(statusWord, status);
  }
  // An abort after the last sample is not reported here, because everything asked for was written.
  if (samples < count && controller->isAborted()) reportAbort(status);
  return samples;
}

}  // namespace nQelPellam100
