/*
 * Queues the samples that push() adds and hands them out oldest first, through pop() or a read of
 * the data window. The sample format register must be written before samples can enter. Clearing
 * drops the queued samples but keeps the chosen format and the interrupt state.
 */
#include "model/modules/scanning/scan_fifo.h"

namespace model {
namespace {

constexpr u32 kAdapter = 0x40;
constexpr u32 kStatus = kAdapter + 0x00;
constexpr u32 kInterruptEnable = kAdapter + 0x04;
constexpr u32 kInterruptDisable = kAdapter + 0x08;
constexpr u32 kControl = kAdapter + 0x0C;
constexpr u32 kSampleFormat = kAdapter + 0x24;
constexpr u32 kData = 0x4000;

constexpr u32 kEmpty = bit(1);
constexpr u32 kClear = bit(0);
constexpr u32 kFourBytes = bit(8);

// Both interrupt registers also acknowledge.
constexpr tInterruptCommandBits kInterruptBits[] = {{2, bit(0), bit(0), bit(16)}};

}  // namespace

tScanFifo::tScanFifo(tBoard& board, tEndpoint& endpoint)
    : tDevice(board, endpoint.base()), interrupts(endpoint, 0, kInterruptBits) {
  onRead<u32>(kStatus, [this] { return isEmpty() ? kEmpty : 0; });
  onWrite<u32>(kInterruptEnable, [this](u32 value) {
    interrupts.writeAcknowledge(value);
    interrupts.writeEnable(value);
  });
  onWrite<u32>(kInterruptDisable, [this](u32 value) {
    interrupts.writeDisable(value);
    interrupts.writeAcknowledge(value);
  });
  onWrite<u32>(kControl, [this](u32 value) {
    if (value & kClear) samples_.clear();
  });
  // Any write chooses a size, so a write of 0 selects 2 bytes.
  onWrite<u32>(kSampleFormat, [this](u32 value) { sampleBytes_ = value & kFourBytes ? 4 : 2; });
  // Even this narrow read removes a whole sample, so the upper half of a 4-byte one is lost.
  onRead<u16>(kData, [this] { return static_cast<u16>(pop()); });
  onRead<u32>(kData, [this] { return pop(); });
}

void tScanFifo::push(u32 sample) {
  if (sampleBytes_ == 0) return;
  // The new sample is the one dropped; those already queued stay as they are.
  if (samples_.size() >= depth) return interrupts.raise(kOverflow);
  samples_.push_back(static_cast<u32>(sample & widthMask(8 * sampleBytes_)));
}

u32 tScanFifo::pop() {
  if (isEmpty()) return 0;
  const u32 sample = samples_.front();
  samples_.pop_front();
  return sample;
}

}  // namespace model
