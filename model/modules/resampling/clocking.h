#pragma once

#include "model/controller/interrupt_sources.h"

namespace model {

// The clocking-control block of a resampling module or the 8535, with its PLL.
class tClocking : public tDevice {
 public:
  // The sticky flags of the state register.
  static constexpr u32 kLockLost = bit(2);
  static constexpr u32 kFaultBit3 = bit(3);
  static constexpr u32 kFaultBit4 = bit(4);
  static constexpr u32 kFaultBit5 = bit(5);
  static constexpr u32 kFaultBit6 = bit(6);

  // `interruptBit` is a bit number in the endpoint's first word.
  tClocking(tBoard& board, u32 base, tEndpoint& endpoint, u32 interruptBit);

  // Raises flags, and the interrupt.
  void fail(u32 faults);

  // What the PLL runs with: the configuration register as it was at the last command.
  u32 setting() const { return applied_ & 0xFFF; }
  bool usesBackplaneClock() const { return (applied_ & bit(12)) != 0; }
  // From the driver's command that a user has come to its command that the last has left.
  bool isInUse() const { return inUse_; }

  bool stuckBusy = false;
  // The PLL locks only to a clock that is there.
  bool backplaneClockPresent = true;

  tInterruptSources interrupts;
  // Its bit in the endpoint's first word.
  u32 interrupt() const { return interrupt_; }

 private:
  void command(u32 value);
  u32 state() const;

  const u32 interrupt_;
  u32 configuration_ = 0;
  u32 applied_ = 0;
  u32 faults_ = 0;
  bool inUse_ = false;
  tTimer settling_{schedule()};
};

}  // namespace model
