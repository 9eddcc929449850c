/*
 * Adapts the single-FIFO block to input tasks whose FIFO errors are enabled, acknowledged and read
 * in the acquisition engine's registers. Timing settings are stored first; commit then writes the
 * configuration and channel table, flushes, and enables the error interrupt if anyone listens. On
 * an error both listeners are notified before the flush is strobed and the error acknowledged.
 */
#include "primitives/fifo/eskarel_fifo_adapter.h"

#include "regmaps/modules/eskarel/input_control.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"

namespace nQelPellam100 {
namespace {

using tAdapter = tEskarelInputFIFOAdapterPrimitive;

constexpr char kSource[] = "tEskarelInputFIFOAdapterPrimitive";
constexpr u16 kErrorInterrupt = 1 << 6;

}  // namespace

tAdapter::tEskarelInputFIFOAdapterPrimitive(tSingleFifoAdapterRegMap& registers, tEskarelInputControlRegMap& engine,
                                            iRegisterBus& dataPort)
    : tSingleFIFOAdapter(registers, dataPort, {{kSource, 63}, {kSource, 69}}), engine_(engine) {}

void tAdapter::setTimingSettings(const tVibrexTimingPart& timing, tStatus2& status) {
  storeTiming(timing, status);
  requireInputMode(kBadSelector, {kSource, 160}, status);
}

void tAdapter::commit(tStatus2& status) {
  if (!requireInputMode(kBadSelector, {kSource, 194}, status)) return;
  // These bits are only set here; they go out when loadTable writes the last position to the same
  // register.
  registers().configuration.setBit6(timing().fifo.count != 0, status).setBit5(timing().flag != 0, status);
  loadTable(status);

  reportFailure(timing().secondChannels, status, {kSource, __LINE__});
  // This FIFO takes no second channel list, so a single entry in it fails the commit.
  if (!timing().secondChannels.empty()) setTStatus2(status, kBadState, {kSource, 217});
  registers().secondList.writeEnable(0, status);
  flushFifo(status);
  enableErrorInterrupts(status);
}

void tAdapter::writeErrorEnable(tStatus2& status) {
  // Acknowledge and enable leave in one register write.
  engine_.command.setAcknowledgeFifoError(1, status).writeEnableFifoError(1, status);
  engine_.readStatusRegister(status);
}

void tAdapter::disableErrorInterrupts(tStatus2& status) {
  engine_.command.setAcknowledgeFifoError(1, status).writeDisableFifoError(1, status);
  engine_.readStatusRegister(status);
}

u32 tAdapter::handleInterrupt(const u16* statusWords, tStatus2& status) {
  // The engine is asked only when bit 6 (0x0040) is set in the status word, which saves a register
  // read on other interrupts.
  if (status.isFatal() || (*statusWords & kErrorInterrupt) == 0 || !engine_.state.readFifoError(status)) return 0;
  listener().notify();
  secondListener().notify();
  // Only starts the flush; flushFifo would poll for its end on the interrupt path.
  strobeFlush(status);
  engine_.command.writeAcknowledgeFifoError(1, status);
  engine_.readStatusRegister(status);
  return 1;
}

}  // namespace nQelPellam100
