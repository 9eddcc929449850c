/*
 * Models a PLL whose configuration takes effect only on an apply command, followed by 2ms of busy.
 * Faults raised by fail stay in the state register, with the interrupt, until commands acknowledge
 * them.
 */
#include "model/modules/resampling/clocking.h"

namespace model {
namespace {

constexpr u32 kCommand = 0x00;
constexpr u32 kState = 0x04;
constexpr u32 kConfiguration = 0x08;

constexpr u32 kApply = bit(0) | bit(1);
constexpr u32 kAcquired = bit(5);
constexpr u32 kReleased = bit(6);
constexpr u32 kAcknowledges = 0xF80;

constexpr u32 kBusy = bit(0);
constexpr u32 kLocked = bit(1);

}  // namespace

tClocking::tClocking(tBoard& board, u32 base, tEndpoint& endpoint, u32 interruptBit)
    : tDevice(board, base), interrupts(endpoint, 0), interrupt_(bit(interruptBit)) {
  interrupts.enable(interrupt_);
  onWrite<u32>(kCommand, [this](u32 value) { command(value); });
  onRead<u32>(kState, [this] { return state(); });
  writable(kConfiguration, configuration_);
}

void tClocking::fail(u32 faults) {
  faults_ |= faults;
  interrupts.raise(interrupt_);
}

void tClocking::command(u32 value) {
  if (value & kApply) {
    applied_ = configuration_;
    settling_.once(2ms, [] {});
  }
  if (value & kAcquired) inUse_ = true;
  if (value & kReleased) inUse_ = false;
  // Acknowledge bits 7 to 11 sit five above their flags: 0xF80 >> 5 is 0x7C, bits 2 to 6. Writing
  // bit 7 thus clears kLockLost.
  faults_ &= ~((value & kAcknowledges) >> 5);
  // The interrupt stays pending while even one fault is left.
  if (faults_ == 0) interrupts.acknowledge(interrupt_);
}

u32 tClocking::state() const {
  // Busy hides the lock bit but not the faults.
  if (stuckBusy || settling_.isRunning()) return faults_ | kBusy;
  return faults_ | (usesBackplaneClock() && backplaneClockPresent ? kLocked : 0);
}

}  // namespace model
