#include "primitives/transfer/input_immediate_transfer.h"

#include <cstring>

#include "frame/owned.h"
#include "frame/rollback.h"
#include "primitives/timing/input_timing_controller.h"

namespace nQelVarnel100 {
namespace {

using tPrimitive = tInputImmediateTransferPrimitive;

constexpr char kSource[] = "tInputImmediateTransferPrimitive";

template <class tValue>
void store(tValue value, u8*& cursor, const tStatus2& status) {
  if (status.isFatal()) return;
  std::memcpy(cursor, &value, sizeof value);
  cursor += sizeof value;
}

}  // namespace

void tPrimitive::commit(tStatus2& status) {
  tBaseInputImmediateTransferPrimitive::commit(status);
  if (status.isFatal()) return;

  const tWaitMode mode = waitModeFromSettings(settings().waitMode, tWaitMode::kUnsupported);
  if (mode == tWaitMode::kUnsupported) setTStatus2(status, kBadSelector, {kSource, 77});
  if (mode == tWaitMode::kEvent) {
    if (!sampleReady_.isOpen()) setTStatus2(status, kMemoryFull, {kSource, __LINE__});
    controller()->setAISource13Observer(&sampleReady_, status);
  }
  if (status.isFatal()) {
    // Nobody uncommits after a failed commit, and the notifier would go on to call a primitive that is gone.
    runDiscarded([&](tStatus2& step) { tBaseInputImmediateTransferPrimitive::uncommit(step); });
    return;
  }
  waitMode_ = mode;
}

void tPrimitive::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  tBaseInputImmediateTransferPrimitive::uncommit(status);
  if (waitMode_ == tWaitMode::kEvent && controller() != nullptr) {
    runMerged(status, [&](tStatus2& step) { controller()->clearAISource13Observer(step); });
  }
  waitMode_.reset();
}

void tPrimitive::abort(tStatus2& status) {
  if (status.isFatal()) return;
  tBaseInputImmediateTransferPrimitive::abort(status);
  sampleReady_.getEvent().signal();
}

u32 tPrimitive::read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) {
  if (status.isFatal() || count == 0) return 0;
  stampSamples(count, sink, status);
  const u32 wanted = limitToRemaining(count);
  checkRead(wanted, bufferSize, status);
  if (status.isFatal()) return 0;

  tTransferDeadline deadline(timeoutMs);
  u8* const begin = static_cast<u8*>(buffer);
  u8* cursor = begin;
  bool timedOut = false;
  sleptInVain_ = false;
  for (u32 point = 0; point < wanted && !timedOut && status.isNotFatal() && !abortFlag(); ++point) {
    timedOut = deadline.hasRunOut();
    if (timedOut) break;
    timedOut = readPoint(cursor, deadline, status) == tWaitResult::kTimedOut;
    countPoint();
  }

  if (abortFlag()) {
    const i32 code = abortCode();
    setTStatus2(status, code != kSuccess ? code : kOperationAborted, {kSource, code != kSuccess ? 225u : 229u});
  } else if (timedOut && status.isNotFatal()) {
    // Part of a point may still come, and would shift the channels of every later one.
    runDiscarded([&](tStatus2& step) { controller()->rearm(step); });
    setTStatus2(status, kOperationTimeout, {kSource, sleptInVain_ ? 354u : 241u});
  }
  return static_cast<u32>(cursor - begin) / (settings().channelCount * settings().sampleStride);
}

void tPrimitive::checkRead(u32 points, u32 bufferSize, tStatus2& status) const {
  const u32 valueBytes = settings().sampleStride;
  if (settings().channelCount == 0 || (valueBytes != sizeof(u16) && valueBytes != sizeof(u32))) {
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
  }
  if (!waitMode_ || controller() == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (status.isNotFatal() && u64{points} * settings().channelCount > bufferSize / valueBytes)
    setTStatus2(status, kBadState, {kSource, __LINE__});
}

/// The event mode sleeps once for each point and polls for the rest.
tTransferWait tPrimitive::polling() const {
  return {waitMode_ == tWaitMode::kYield ? tWaitMode::kYield : tWaitMode::kBusy, sampleReady_.getEvent(), abortFlag()};
}

tWaitResult tPrimitive::readPoint(u8*& cursor, tTransferDeadline& deadline, tStatus2& status) {
  if (waitMode_ == tWaitMode::kEvent) sampleReady_.arm();
  tWaitResult result = settings().hardwareTimed != 0 ? tWaitResult::kMet : startConversion(deadline, status);
  for (u32 value = 0; value < settings().channelCount && result == tWaitResult::kMet && status.isNotFatal(); ++value) {
    result = waitForValue(deadline, status);
    if (result == tWaitResult::kMet) takeValue(cursor, status);
  }
  return result;
}

tWaitResult tPrimitive::startConversion(tTransferDeadline& deadline, tStatus2& status) {
  const bool holdsOff = settings().holdOffEnable != 0;
  if (holdsOff) {
    const tWaitResult result = polling().until(deadline, [&] { return !controller()->isTimeoutPending(status); });
    if (result != tWaitResult::kMet) return result;
  }
  controller()->start(status);
  if (holdsOff) controller()->startTimeout({settings().holdOffInterval, kMicroseconds}, status);
  return tWaitResult::kMet;
}

tWaitResult tPrimitive::waitForValue(tTransferDeadline& deadline, tStatus2& status) {
  const tWaitResult result = polling().until(deadline, [&] {
    if (!controller()->getCompanionEngine().isEmpty(status)) return true;
    // The signal of an abort may have gone with the event's reset.
    if (waitMode_ == tWaitMode::kEvent && !abortFlag()) {
      sleptInVain_ = !sampleReady_.wait(deadline.getRemainingMs(), status);
    }
    controller()->checkErrors(status);
    return sleptInVain_ || status.isFatal();
  });
  return sleptInVain_ ? tWaitResult::kTimedOut : result;
}

void tPrimitive::takeValue(u8*& cursor, tStatus2& status) {
  iFIFOAdapter& fifo = controller()->getCompanionEngine();
  if (settings().sampleStride == sizeof(u16)) {
    store(fifo.readData16(status), cursor, status);
  } else {
    store(fifo.readData32(status), cursor, status);
  }
  controller()->checkErrors(status);
}

tBaseInputImmediateTransferPrimitive* tInputImmediateTransferPrimitiveFactory::createPrimitive(tStatus2& status) {
  return make<tInputImmediateTransferPrimitive>(status).release();
}

void tInputImmediateTransferPrimitiveFactory::destroyPrimitive(tBaseInputImmediateTransferPrimitive*& primitive) {
  const tOwned<tBaseInputImmediateTransferPrimitive> owner(std::exchange(primitive, nullptr));
}

}  // namespace nQelVarnel100
