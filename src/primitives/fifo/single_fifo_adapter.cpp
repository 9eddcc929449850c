/*
 * Maps the table adapter's flush, state and table operations onto the single-FIFO block, and
 * leaves the error registers to the derived classes through two virtual methods. Error interrupts
 * are enabled at arm and disabled at both disarm and uncommit; disarm flushes as well.
 */
#include "primitives/fifo/single_fifo_adapter.h"

#include "regmaps/modules/resampling/single_fifo_adapter.h"

namespace nQelPellam100 {

bool tSingleFIFOAdapter::readStatusBit3(tStatus2& status) {
  setTStatus2(status, kNotSupported, refusals_.bit3);
  return false;
}

bool tSingleFIFOAdapter::readStatusBit4(tStatus2& status) {
  setTStatus2(status, kNotSupported, refusals_.bit4);
  return false;
}

void tSingleFIFOAdapter::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  runMerged(status, [&](tStatus2& step) { disableErrorInterrupts(step); });
  // Comes after the interrupts are turned off.
  flushFifo(status);
}

void tSingleFIFOAdapter::uncommit(tStatus2& status) {
  if (status.isNotFatal()) runMerged(status, [&](tStatus2& step) { disableErrorInterrupts(step); });
}

void tSingleFIFOAdapter::enableErrorInterrupts(tStatus2& status) {
  // Either listener is enough, since input and output tasks may use different ones.
  if (status.isNotFatal() && (listener().isSet() || secondListener_.isSet())) writeErrorEnable(status);
}

void tSingleFIFOAdapter::strobeFlush(tStatus2& status) {
  registers_.setReg0x08Bit0(1, status);
  // The bit was only set above; this sends it, and nobody waits for the flush to end.
  registers_.flushReg0x08(status);
}

u32 tSingleFIFOAdapter::readState(tStatus2& status) { return registers_.refreshReg0x0C(status); }

void tSingleFIFOAdapter::writeLastPosition(u32 position, tStatus2& status) {
  registers_.configuration.writeLastPosition(position, status);
}

void tSingleFIFOAdapter::writeTableEntry(u32 position, u32 channel, tStatus2& status) {
  // The position write carries the channel set just before it.
  registers_.listEntry.setChannel(channel, status).writePosition(position, status, true);
}

}  // namespace nQelPellam100
