#include "bus/single_point/input_controller.h"

#include <cstring>
#include <limits>
#include <numeric>

#include "bus/dma/page_list.h"
#include "bus/single_point/late_report.h"
#include "bus/status_push/memory_manager.h"
#include "frame/device_codes.h"
#include "frame/polling.h"
#include "frame/rollback.h"
#include "regmaps/controller/stream_circuit_reg_map.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tZorbelInputHWTSPController";

using tController = tZorbelInputHWTSPController;

constexpr u32 kCounterMask = 0xFFFFFF;
constexpr u64 kLargestRing = std::numeric_limits<u32>::max();

/// How many samples the counter has gone down by.
constexpr u32 samplesBetween(u32 earlier, u32 later) { return (earlier - later) & kCounterMask; }

/// The settings choose the record size, so a word of the ring need not be aligned.
u32 loadWord(const u8* address) {
  u32 word = 0;
  std::memcpy(&word, address, sizeof word);
  return word;
}

/// One word at a time: a sample is too short for a call to pay.
template <class tValue>
void copyLowParts(const u8* record, u32 count, void* values) {
  for (size_t n = 0; n < count; ++n) {
    const auto value = static_cast<tValue>(loadWord(record + n * sizeof(u32)));
    std::memcpy(static_cast<u8*>(values) + n * sizeof value, &value, sizeof value);
  }
}

}  // namespace

tController::tZorbelInputHWTSPController(const tInputHWTSPHardware& hardware, const tEvent& sampleEvent,
                                         tStatus2& status)
    : hardware_(hardware), sampleEvent_(sampleEvent), dataEvent_(status), map_(hardware.dmaConfiguration) {
  if (status.isFatal()) return;
  minimumRingBytes_ = static_cast<u32>(hardware_.streamCircuit.reg814.readRegister(status));
  withRecord(status,
             [&](tStatus& record) { list_.initialize(hardware_.dmaConfiguration, hardware_.listChunkSize, record); });
}

// The channel outlives the controller, and must not call it afterwards.
tController::~tZorbelInputHWTSPController() {
  runDiscarded([&](tStatus2& step) { releaseDMAChannel(step); });
}

// ---- Channel and ring

void tController::attachDMAChannel(tStatus2& status) {
  if (status.isFatal()) return;
  const u64 recordBytes = getRecordBytes();
  u64 slots = 1;
  while (slots * recordBytes < minimumRingBytes_) slots *= 2;
  if (getDataBytes() < u64{parameters_.valuesPerSample} * sizeof(u32) || slots * recordBytes > kLargestRing) {
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
    return;
  }

  tStreamCircuitRegMap& circuit = hardware_.streamCircuit;
  circuit.writeElementBits21To12(circuit.reg904ArrayV1.at<0>(), hardware_.dmaChannel.getChannelNumber(), status);
  hardware_.dmaChannel.enableInterrupts(this, status);
  if (status.isFatal()) return;
  channelAttached_ = true;
  ringSlots_ = static_cast<u32>(slots);
  ringBytes_ = static_cast<u32>(slots * recordBytes);
}

void tController::releaseDMAChannel(tStatus2& status) {
  if (status.isNotFatal() && std::exchange(channelAttached_, false)) hardware_.dmaChannel.disableInterrupts(status);
}

void tController::setSampleBuffer(tKRX9PageList& pages, tStatus2& status) {
  if (pages.getLength() < ringBytes_) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return;
  withRecord(status,
             [&](tStatus& record) { map_.map(pages.getBlock(), 0, ringBytes_, tDMADirection::kFromDevice, record); });
  list_.buildRing(map_, status);
  ring_ = static_cast<u8*>(pages.getSystemAddress(status));
  if (status.isFatal()) detachSampleBuffer();
}

void tController::detachSampleBuffer() {
  ring_ = nullptr;
  statusWord_ = nullptr;
  list_.reset();
  map_.unmap();
}

/// The parameters may have changed since the ring was sized.
inline bool tController::recordsFitRing() const {
  const u64 recordBytes = getRecordBytes();
  return recordBytes <= kLargestRing && recordBytes * ringSlots_ == ringBytes_ &&
         getDataBytes() >= u64{parameters_.valuesPerSample} * sizeof(u32);
}

// ---- The stream circuit

void tController::configureStreamCircuit(tStatus2& status) {
  if (parameters_.sampleWaitMode > tWaitMode::kEvent || parameters_.dataWaitMode > tWaitMode::kEvent) {
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
  }
  if (!recordsFitRing()) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return;
  sampleWait_.mode = parameters_.sampleWaitMode;
  dataWait_.mode = parameters_.dataWaitMode;

  // No transfer may straddle two records, or a record's end would wait for the next sample.
  const auto recordBytes = static_cast<u32>(getRecordBytes());
  const u32 largest = hardware_.maximumTransferSize;
  tStreamCircuitRegMap& circuit = hardware_.streamCircuit;
  saved_.transferSizes = static_cast<u32>(circuit.reg81C.readRegister(status));
  circuit.writeReg0x81CBits15To0(recordBytes <= largest ? recordBytes : std::gcd(recordBytes, largest), status);
  saved_.bits1To0Of828 = circuit.reg828.readBits1To0(status);
  circuit.writeReg0x828Bits1To0(0, status);
  saved_.bit31Of820 = circuit.reg820.readBit31(status);
  circuit.writeReg0x820Bit31(1, status);
  circuit.writeReg0x838Direct(0, status);
  circuit.readStatusRegister(status);
}

void tController::restoreStreamCircuit(tStatus2& status) {
  if (status.isFatal()) return;
  tStreamCircuitRegMap& circuit = hardware_.streamCircuit;
  circuit.writeReg0x828Bits1To0(saved_.bits1To0Of828, status);
  circuit.writeReg0x820Bit31(saved_.bit31Of820, status);
  circuit.reg81C.writeRegister(saved_.transferSizes, status);
  circuit.readStatusRegister(status);
}

// ---- Start and stop

void tController::configureStatusPush(tStatus2& status) {
  if (ring_ == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return;
  std::memset(ring_, 0, ringBytes_);
  abort_ = false;
  expectedCounter_ = lastCounter_ = parameters_.preCount ? kCounterMask : 0;
  slot_ = ringSlots_ - 1;

  tStatusPushMemoryManager& push = hardware_.statusPush;
  const u32 channel = hardware_.statusPushChannel;
  push.fillChannel(channel, lastCounter_, status);
  push.addRegister(channel, kEndOfPushList, 0, status);
  const volatile u32* const statusWord = push.getChannelData(channel, status);
  if (status.isFatal()) return;
  statusWord_ = statusWord;
  push.enableChannel(channel, status);

  tStreamCircuitRegMap& circuit = hardware_.streamCircuit;
  circuit.strobeReg0x800Bit2(1, status);
  circuit.strobeReg0x800Bit0(1, status);
  map_.syncForDevice();
  bytesConsumed_ = 0;
  hardware_.dmaChannel.start(list_.getDescriptor(), true, status);
  pollUntil({.limit = 1_s}, status, [&] { return hardware_.dmaChannel.readStatus() & tZorbelDMAChannel::kReady; });
  if (status.isFatal()) return abandonRun();

  circuit.strobeReg0x800Bit8(1, status);
  circuit.writeReg0x810Direct(ringBytes_, status);
  readsSinceStart_ = 0;
}

void tController::stopAcquisition(tStatus2& status) {
  if (status.isFatal()) return;
  tStreamCircuitRegMap& circuit = hardware_.streamCircuit;
  circuit.strobeReg0x800Bit11(1, status);
  pollUntil({.limit = 1_s}, status, [&] { return circuit.readReg0x800Bit10(status); });
  pollUntil({.limit = 1_s, .pause = sleeping(1), .onTimeout = kTransferTimeout, .verdict = tVerdict::kLastRead}, status,
            [&] { return !hardware_.dmaChannel.isRunning(status); });
  if (status.isFatal()) return abandonRun();

  map_.syncForProcessor();
  hardware_.statusPush.disableChannel(hardware_.statusPushChannel, status);
}

/// Otherwise no later start could enable the push channel, and the ring could be freed under a running transfer.
void tController::abandonRun() {
  runDiscarded([&](tStatus2& step) { hardware_.dmaChannel.stop(step); });
  runDiscarded([&](tStatus2& step) { hardware_.statusPush.disableChannel(hardware_.statusPushChannel, step); });
}

void tController::abort() {
  abort_ = true;
  sampleEvent_.signal();
  dataEvent_.signal();
}

// ---- Reading

inline void tController::resolveErrors(u32 statusWord, u32 mask, tStatus2& status) const {
  if ((statusWord & mask) != 0) hardware_.errorResolver.resolve(statusWord, lastCounter_, ringSlots_, status);
}

inline bool tController::waitForSample(u32 staleCounter, tTransferDeadline& deadline, u32& statusWord,
                                       tStatus2& status) {
  if (status.isFatal()) return false;
  const tWaitResult result = sampleWait_.until(deadline, [&] {
    statusWord = *statusWord_;
    return (statusWord & kCounterMask) != staleCounter;
  });
  lastCounter_ = statusWord & kCounterMask;
  if (result == tWaitResult::kTimedOut) setTStatus2(status, kOperationTimeout, {kSource, __LINE__});
  return result == tWaitResult::kMet;
}

/// The counter is the last word that the circuit writes, so the values must not be loaded before it.
inline bool tController::isRecordComplete(const u8* record) const {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const u32 counter = loadWord(record + getDataBytes()) & kCounterMask;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  return counter == lastCounter_;
}

bool tController::waitForRecord(const u8* record, u64 byteCount, tTransferDeadline& deadline, tStatus2& status) {
  if (dataWait_.mode == tWaitMode::kEvent) hardware_.dmaChannel.writeRegister0x90(byteCount, status);
  const tWaitResult result = dataWait_.until(deadline, [&] { return isRecordComplete(record); });
  if (result == tWaitResult::kMet) return true;
  if (result == tWaitResult::kTimedOut) setTStatus2(status, kOperationTimeout, {kSource, __LINE__});

  // What kept the record from coming says more than the time-out.
  tStatus2 cause;
  resolveErrors(*statusWord_, parameters_.errorMask, cause);
  if (cause.isFatal()) status = cause;
  return false;
}

inline void tController::copyValues(const u8* record, void* values, tStatus2& status) const {
  if (parameters_.valueBytes == sizeof(u32)) {
    copyLowParts<u32>(record, parameters_.valuesPerSample, values);
  } else if (parameters_.valueBytes == sizeof(u16)) {
    copyLowParts<u16>(record, parameters_.valuesPerSample, values);
  } else {
    setTStatus2(status, kBadSelector, {kSource, __LINE__});
  }
}

void tController::checkForSkip(tStatus2& status) const {
  if (readsSinceStart_ < parameters_.skipThreshold) return;
  const u32 arrived = samplesBetween(expectedCounter_, lastCounter_);
  if (parameters_.preCount && arrived == 0) {
    setTStatus2(status, kNoNewSampleWarning, {kSource, __LINE__});
  } else if (arrived != 1) {
    reportLate(kSamplesMissed, parameters_.skipIsWarning, status, {kSource, __LINE__});
  }
}

u32 tController::readSample(void* values, u32 timeoutMs, tStatus2& status) {
  if (statusWord_ == nullptr || !recordsFitRing()) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return 0;
  u32 statusWord = *statusWord_;
  resolveErrors(statusWord, parameters_.errorMask, status);

  tTransferDeadline deadline(timeoutMs);
  const u32 staleCounter = (expectedCounter_ + parameters_.preCount) & kCounterMask;
  if (!waitForSample(staleCounter, deadline, statusWord, status)) return 0;
  if (parameters_.preCount) resolveErrors(statusWord, parameters_.preCountErrorMask, status);
  if (status.isFatal()) return 0;

  const u32 arrived = samplesBetween(expectedCounter_, lastCounter_);
  const u64 arrivedBytes = arrived * getRecordBytes();
  const u32 slot = (slot_ + arrived) & (ringSlots_ - 1);
  const u8* const record = ring_ + slot * getRecordBytes();
  if (!isRecordComplete(record) && !waitForRecord(record, bytesConsumed_ + arrivedBytes, deadline, status)) return 0;

  copyValues(record, values, status);
  if (status.isFatal()) return 0;
  hardware_.streamCircuit.writeReg0x810Direct(static_cast<u32>(arrivedBytes), status);
  if (parameters_.skipCheckEnabled) checkForSkip(status);

  expectedCounter_ = lastCounter_;
  bytesConsumed_ += arrivedBytes;
  slot_ = slot;
  if (readsSinceStart_ < parameters_.skipThreshold) ++readsSinceStart_;
  return 1;
}

void tController::checkErrors(tStatus2& status) {
  if (statusWord_ == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return;
  tTransferDeadline deadline(errorCheckTimeoutMs_);
  u32 statusWord = *statusWord_;
  resolveErrors(statusWord, parameters_.errorMask, status);

  const u32 previous = lastCounter_;
  if (!waitForSample(statusWord & kCounterMask, deadline, statusWord, status)) return;
  if (samplesBetween(previous, lastCounter_) != 1 && readsSinceStart_ >= parameters_.skipThreshold) {
    reportLate(kSampleClockMissed, parameters_.skipIsWarning, status, {kSource, __LINE__});
  }
}

}  // namespace nQelPellam100
