/*
 * Configures the scanning modules' analog-input FIFO through one register map and reads its
 * samples through a separate data window. Settings must be attached before commit, which reads
 * them afresh, writes mode and sample width, and flushes. Arm enables the interrupt only when a
 * listener is set; handleInterrupt then notifies that listener, clears the FIFO and writes the
 * interrupt bits. The listener pointer is shared by the task's calls and the interrupt path, hence
 * atomic.
 */
#include "primitives/fifo/ai_fifo_adapter.h"

#include "regmaps/modules/scanned/ai_fifo_adapter.h"
#include "settings/records/timing_part.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tAI_FIFOAdapterPrimitive";

constexpr u16 kOverflowInterrupt = 1 << 2;
// Equals 0x00010001, so that one register write carries both bits.
constexpr u32 kBothInterruptBits = 1 << 16 | 1 << 0;

enum tMode : u32 { kPlainMode, kCountMode, kSelectorMode };

bool refuse(tStatus2& status) {
  setTStatus2(status, kNotSupported, {kSource, __LINE__});
  return false;
}

}  // namespace

bool tAI_FIFOAdapterPrimitive::isEmpty(tStatus2& status) { return registers_.state.readEmpty(status) != 0; }

bool tAI_FIFOAdapterPrimitive::readStatusBit2(tStatus2& status) { return refuse(status); }
bool tAI_FIFOAdapterPrimitive::readStatusBit3(tStatus2& status) { return refuse(status); }
bool tAI_FIFOAdapterPrimitive::readStatusBit4(tStatus2& status) { return refuse(status); }

void tAI_FIFOAdapterPrimitive::flushFifo(tStatus2& status) {
  if (status.isFatal()) return;
  registers_.fifoControl.writeClear(1, status);
  registers_.readStatusRegister(status);
}

u16 tAI_FIFOAdapterPrimitive::readData16(tStatus2& status) {
  return status.isFatal() ? 0 : dataWindow_.read16(0, status);
}

u32 tAI_FIFOAdapterPrimitive::readData32(tStatus2& status) {
  return status.isFatal() ? 0 : dataWindow_.read32(0, status);
}

void tAI_FIFOAdapterPrimitive::attachSettings(const tFifoAdapterSettings* settings, tStatus2& status) {
  if (status.isNotFatal()) settings_ = settings;
}

void tAI_FIFOAdapterPrimitive::commit(tStatus2& status) {
  // The error set here makes the next line return before the null record is read.
  if (settings_ == nullptr) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  if (status.isFatal()) return;

  const bool counted = settings_->count != 0;
  const bool selected = settings_->selector != 0;
  if (counted && selected) setTStatus2(status, kBadState, {kSource, __LINE__});
  // A count picks kCountMode, else a selector picks kSelectorMode: count 5 with selector 0 writes
  // 1. Both together have already failed the status.
  registers_.mode.writeBits1To0(counted ? kCountMode : selected ? kSelectorMode : kPlainMode, status);

  const u32 sampleBytes = settings_->sampleBytes;
  // Only 2 and 4 bytes pass, written as 0 and 1; a size of 3 ends the commit before the format
  // write and the flush.
  if (sampleBytes != sizeof(u16) && sampleBytes != sizeof(u32)) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (status.isFatal()) return;
  registers_.sampleFormat.writeFourByteSamples(sampleBytes == sizeof(u32), status);

  registers_.readStatusRegister(status);
  flushFifo(status);
}

void tAI_FIFOAdapterPrimitive::arm(tStatus2& status) {
  if (status.isFatal() || listener_ == nullptr) return;
  registers_.interruptCommand.writeRegister(kBothInterruptBits, status);
  registers_.readStatusRegister(status);
}

void tAI_FIFOAdapterPrimitive::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  // Mirrors arm, which enables only with a listener, so the listener must still be set here for
  // the disable to be written.
  if (listener_ != nullptr) registers_.interruptControl.writeDisable(1, status);
  registers_.interruptControl.writeAcknowledge(1, status);
  registers_.readStatusRegister(status);
  flushFifo(status);
}

void tAI_FIFOAdapterPrimitive::setListener(iInterruptListener* listener, tStatus2& status) {
  if (status.isNotFatal()) listener_ = listener;
}

u32 tAI_FIFOAdapterPrimitive::handleInterrupt(const u16* statusWords, tStatus2& status) {
  // A word of 0x0004 goes on; 0x0003 lacks bit 2 and returns 0 with no register touched.
  if (status.isFatal() || (*statusWords & kOverflowInterrupt) == 0) return 0;
  // The pointer is loaded once, so a listener cleared between the test and the call cannot turn it
  // into a null call.
  if (iInterruptListener* const listener = listener_) listener->onInterrupt();
  registers_.fifoControl.writeClear(1, status);
  registers_.interruptControl.writeRegister(kBothInterruptBits, status);
  registers_.readStatusRegister(status);
  return 1;
}

}  // namespace nQelPellam100
