#include "primitives/transfer/kelvor_cjc_transfer.h"

#include <cstring>

#include "frame/device_codes.h"
#include "frame/timer.h"

namespace nQelPellam100 {
namespace {

using tTransfer = tKelvorCJCImmediateTransferPrimitive;

constexpr char kSource[] = "tKelvorCJCImmediateTransferPrimitive";

}  // namespace

void tTransfer::setSettings(const tInputImmediateTransferData& settings, tStatus2& status) {
  if (status.isNotFatal()) settings_ = settings;
}

void tTransfer::commit(tStatus2& status) {
  if (module_ == nullptr) setTStatus2(status, kBadState, {kSource, 66});
  if (status.isNotFatal()) use_.acquire(*module_, status);
}

void tTransfer::arm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 75}); }

void tTransfer::disarm(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, 94}); }

void tTransfer::uncommit(tStatus2& status) {
  if (module_ == nullptr) setTStatus2(status, kBadState, {kSource, 104});
  if (status.isNotFatal()) use_.release();
}

void tTransfer::requestAbort(i32 code) {
  stopCode_ = code;
  abort();
}

u32 tTransfer::read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) {
  if (status.isFatal() || count == 0) return 0;
  checkRead(count, bufferSize, status);
  if (status.isFatal()) return 0;

  tEfficientTimer timer({timeoutMs, kMilliseconds}, true);
  if (sink != nullptr) {
    sink->setFirstSampleTime(tZUDSysInfo::getTime(&status.word()), status);
    sink->setSampleInterval({}, status);
  }

  u32 stored = 0;
  while (stored < count && !timer.isExpired() && !aborted_) {
    const i32 value = module_->readColdJunction(status);
    if (status.isFatal()) break;
    std::memcpy(static_cast<u8*>(buffer) + u64{stored++} * settings_.sampleStride, &value, sizeof value);
  }

  const u32 samples = stored / settings_.channelCount;
  if (aborted_) {
    const i32 code = stopCode_;
    setTStatus2(status, code != kSuccess ? code : kOperationAborted, {kSource, __LINE__});
  } else if (stored < count && timer.isExpired()) {
    setTStatus2(status, kOperationTimeout, {kSource, __LINE__});
  }
  return samples;
}

u32 tTransfer::readInPlace(tStatus2& status) {
  setTStatus2(status, kReadFormNotSupported, {kSource, __LINE__});
  return 0;
}

void tTransfer::checkRead(u32 count, u32 bufferSize, tStatus2& status) const {
  if (settings_.channelCount == 0 || settings_.sampleStride == 0)
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (module_ == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (u64{count - 1} * settings_.sampleStride + sizeof(i32) > bufferSize)
    setTStatus2(status, kBadState, {kSource, __LINE__});
}

}  // namespace nQelPellam100
