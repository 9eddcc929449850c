/*
 * Runs the 8535's input FIFO on top of the shared table adapter, which calls back into the small
 * register methods at the end for flushing, state and table writes. Commit loads the channel
 * table, flushes and enables the error interrupt; arm repeats the enabling and sets its command
 * bits. Input is the one mode accepted, checked again at each of these steps. An error interrupt
 * notifies the listener, flushes and acknowledges, in that order.
 */
#include "primitives/fifo/pxie_8535_fifo_adapter.h"

#include "regmaps/modules/pxie8535_by_id/fifo_adapter.h"

namespace nQelPellam100 {
namespace {

using tAdapter = tPXIe_8535FIFOAdapterPrimitive;

constexpr char kSource[] = "tPXIe_8535FIFOAdapterPrimitive";

}  // namespace

void tAdapter::setTimingSettings(const tVibrexTimingPart& timing, tStatus2& status) {
  storeTiming(timing, status);
  requireInputMode(kBadSelector, {kSource, 235}, status);
}

void tAdapter::commit(tStatus2& status) {
  if (!requireInputMode(kBadSelector, {kSource, 108}, status)) return;
  // Stays pending until loadTable writes the last entry's position to this same register.
  registers_.reg004.setBit8(timing().fifo.count != 0, status);
  loadTable(status);
  flushFifo(status);
  enableErrorInterrupts(status);
}

// The bits that arm and disarm set last are not flushed: they go out with the register's next command.

void tAdapter::arm(tStatus2& status) {
  enableErrorInterrupts(status);
  if (!requireInputMode(kBadState, {kSource, 148}, status)) return;
  registers_.reg010.setBit3(1, status);
  registers_.reg010.setBit5(1, status);
}

void tAdapter::disarm(tStatus2& status) {
  flushFifo(status);
  disableErrorInterrupts(status);
  if (!requireInputMode(kBadState, {kSource, 174}, status)) return;
  registers_.reg010.setBit4(1, status);
  registers_.reg010.setBit5(1, status);
}

void tAdapter::enableErrorInterrupts(tStatus2& status) {
  // With no listener the error interrupt is left as it is.
  if (!listener().isSet()) return;
  registers_.reg010.writeBit2(1, status);  // acknowledge
  registers_.reg010.writeBit0(1, status);  // enable
}

void tAdapter::disableErrorInterrupts(tStatus2& status) {
  registers_.reg010.writeBit2(1, status);  // acknowledge
  registers_.reg010.writeDisableError(1, status);
}

u32 tAdapter::handleInterrupt(const u16*, tStatus2& status) {
  // The status is tested after the read, so a read that itself fails is not taken for an error of
  // the FIFO.
  if (!registers_.reg014R.readError(status) || status.isFatal()) return 0;
  listener().notify();
  flushFifo(status);
  registers_.reg010.writeBit2(1, status);  // acknowledge
  return 1;
}

void tAdapter::strobeFlush(tStatus2& status) { registers_.reg008.writeBit0(1, status); }

u32 tAdapter::readState(tStatus2& status) { return registers_.reg00CR.read(status); }

void tAdapter::writeLastPosition(u32 position, tStatus2& status) { registers_.reg004.writeLastEntry(position, status); }

void tAdapter::writeTableEntry(u32 position, u32 channel, tStatus2& status) {
  // The value is set first and sent by the index write: channels {4, 7} go out as value 4 at index
  // 0, then 7 at index 1.
  registers_.reg000.setEntryValue(channel, status);
  registers_.reg000.writeEntryIndex(position, status, true);
}

}  // namespace nQelPellam100
