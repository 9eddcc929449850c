#include "primitives/transfer/engine_immediate_transfer.h"

#include <qel/hrt/thread.h>

#include <cstring>

#include "frame/device_codes.h"
#include "frame/rollback.h"

namespace nQelPellam100 {
namespace {

using tTransfer = tTimingEngineImmediateTransfer;

constexpr char kSource[] = "tVibrexTimingEngineImmediateTransferPrimitive";
constexpr u64 kSamplesPerSoftwareStart = 2;

}  // namespace

void tTransfer::setSettings(const tInputImmediateTransferData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  settings_ = settings;
  if (settings_.holdOffEnable != 0) setTStatus2(status, kBadState, {kSource, 75});
}

void tTransfer::setTimingEngine(tBaseVibrexTimingEnginePrimitive* engine, tStatus2& status) {
  if (status.isFatal()) return;
  engine_ = engine;
  fifo_ = engine != nullptr ? engine->getFifoAdapter(status) : nullptr;
}

void tTransfer::commit(tStatus2& status) {
  if (engine_ == nullptr) setTStatus2(status, kBadPointer, {kSource, 92});
  if (status.isFatal()) return;
  const tWaitMode mode = waitModeFromSettings(settings_.waitMode, tWaitMode::kUnsupported);
  if (mode == tWaitMode::kUnsupported) setTStatus2(status, kBadSelector, {kSource, 109});
  if (mode == tWaitMode::kEvent) {
    if (!sampleReady_.isOpen()) setTStatus2(status, kMemoryFull, {kSource, __LINE__});
    engine_->getInterruptController().setSource9Listener(&sampleReady_, status);
  }

  abortCode_ = kSuccess;
  aborted_ = false;
  if (iHardwareEventNotifier* notifier = getNotifier(116, status)) notifier->attach(this, status);
  if (status.isFatal()) return stopListening(mode);
  waitMode_ = mode;
}

void tTransfer::arm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 131}); }

void tTransfer::start(tStatus2& status) {
  if (status.isFatal()) return;
  position_.restart();
  pendingWords_ = 0;  // a stopped engine never delivers the rest of its sample
}

void tTransfer::disarm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 166}); }

void tTransfer::uncommit(tStatus2& status) {
  if (engine_ == nullptr) setTStatus2(status, kBadPointer, {kSource, 181});
  if (status.isFatal()) return;
  if (iHardwareEventNotifier* notifier = getNotifier(189, status)) notifier->detach(status);
  if (waitMode_) stopListening(*waitMode_);
  waitMode_.reset();
}

void tTransfer::abort() {
  aborted_ = true;
  sampleReady_.getEvent().signal();
}

void tTransfer::onError(i32 code) {
  abortCode_ = code;
  abort();
}

u32 tTransfer::read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) {
  if (status.isFatal() || count == 0) return 0;
  tRead read{{{timeoutMs, kMilliseconds}, true}, static_cast<u8*>(buffer)};
  if (position_.isDone()) setTStatus2(status, kReadPastEnd, {kSource, 281});
  const u32 wanted = position_.limitToRemaining(count);
  checkRead(wanted, bufferSize, status);
  position_.stamp(sink, status);
  if (status.isFatal()) return 0;

  dropPendingWords(read, status);
  for (u32 sample = 0; sample < wanted && mayContinue(read, status); ++sample) readSample(read, status);

  const auto stored = static_cast<u32>(read.storedWords / settings_.channelCount);
  if (aborted_) {
    const i32 code = abortCode_;
    setTStatus2(status, code != kSuccess ? code : kOperationAborted, {kSource, code != kSuccess ? 396u : 400u});
  } else if (stored < count && read.timer.isExpired()) {
    setTStatus2(status, kOperationTimeout, {kSource, 405});
  }
  return stored;
}

u32 tTransfer::readInPlace(tStatus2& status) {
  setTStatus2(status, kReadFormNotSupported, {kSource, 491});
  return 0;
}

void tTransfer::checkRead(u32 samples, u32 bufferSize, tStatus2& status) const {
  if (!waitMode_ || fifo_ == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (settings_.channelCount == 0 || settings_.sampleStride == 0)
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (status.isFatal()) return;
  const u64 lastWord = u64{samples} * settings_.channelCount - 1;
  if (bufferSize < sizeof(u32) || lastWord > (bufferSize - sizeof(u32)) / settings_.sampleStride)
    setTStatus2(status, kBadState, {kSource, __LINE__});
}

bool tTransfer::mayContinue(tRead& read, const tStatus2& status) const {
  return !read.timer.isExpired() && status.isNotFatal() && !aborted_;
}

void tTransfer::dropPendingWords(tRead& read, tStatus2& status) {
  while (pendingWords_ > 0 && mayContinue(read, status)) takeWord(read, status);
}

void tTransfer::readSample(tRead& read, tStatus2& status) {
  const bool paced = settings_.hardwareTimed != 0;
  if (waitMode_ == tWaitMode::kEvent) sampleReady_.arm();
  if (!paced) {
    fifo_->flushFifo(status);
    engine_->start(status);
  }
  pendingWords_ = settings_.channelCount * (paced ? 1 : kSamplesPerSoftwareStart);

  u64 taken = 0;
  while (pendingWords_ > 0 && mayContinue(read, status)) {
    const std::optional<u32> word = takeWord(read, status);
    if (word && taken++ < settings_.channelCount && status.isNotFatal()) {
      std::memcpy(read.buffer + read.storedWords++ * settings_.sampleStride, &*word, sizeof(u32));
    }
    engine_->checkEngineError(status);
  }

  if (paced && taken == 0) {
    pendingWords_ = 0;  // the whole sample is still to come, for the next read
  } else {
    position_.countPoint();
  }
}

/// The next word, or nothing after a pause.
std::optional<u32> tTransfer::takeWord(tRead& read, tStatus2& status) {
  if (fifo_->isEmpty(status)) {
    pause(read, status);
    return std::nullopt;
  }
  --pendingWords_;
  return fifo_->readData32(status);
}

void tTransfer::pause(tRead& read, tStatus2& status) {
  if (waitMode_ == tWaitMode::kYield) {
    tThreadUtility::yield(nullptr, nullptr);
  } else if (waitMode_ == tWaitMode::kEvent) {
    const auto remainingMs = static_cast<u32>(read.timer.getRemainingTime(kMilliseconds));
    if (!sampleReady_.wait(remainingMs, status)) setTStatus2(status, kOperationTimeout, {kSource, 614});
  }
}

// The engine outlives the task, and would go on to call a listener that is gone.
void tTransfer::stopListening(tWaitMode mode) {
  if (mode != tWaitMode::kEvent) return;
  runDiscarded([&](tStatus2& step) { engine_->getInterruptController().clearSource9Listener(step); });
}

iHardwareEventNotifier* tTransfer::getNotifier(u32 line, tStatus2& status) const {
  iHardwareEventNotifier* const notifier = engine_->getInterruptController().getPLLObserver();
  if (notifier == nullptr) setTStatus2(status, kBadPointer, {kSource, line});
  return notifier;
}

}  // namespace nQelPellam100
