#pragma once

#include "model/controller/interrupt_sources.h"

namespace model {

// The errors that Orlan's front end latches.
class tOrlanFrontEnd : public tDevice {
 public:
  tOrlanFrontEnd(tBoard& board, u32 base) : tDevice(board, base) {
    onWrite<u32>(0x00, [this](u32 command) { errors &= ~(field(command, 29, 26) << 28); });
    readable(0x04, errors);
  }

  // Bits 31 to 28.
  u32 errors = 0;
};

// Switches one Orlan engine between its time and frequency modes, and interrupts when that is done.
class tOrlanModeControl : public tDevice {
 public:
  tOrlanModeControl(tBoard& board, u32 base, tEndpoint& endpoint, u32 interruptBit)
      : tDevice(board, base), interrupts(endpoint, 0), source_(bit(interruptBit)) {
    onWrite<u32>(0x00, [this](u32 value) { command(value); });
    onRead<u32>(0x00, [this] { return change_.isRunning() ? bit(0) : 0; });
  }

  tInterruptSources interrupts;
  // Its bit in the endpoint's first word.
  u32 interrupt() const { return source_; }
  tTime changeTime = 100us;
  // Bits 6 to 0 of the last change that has completed.
  u32 mode = 0;

 private:
  // The meanings of the first two are assumed.
  static constexpr u32 kEnable = bit(24);
  static constexpr u32 kDisable = bit(25);
  static constexpr u32 kAcknowledge = bit(26);

  void command(u32 value) {
    if (value & kAcknowledge) interrupts.acknowledge(source_);
    if (value & kEnable) interrupts.enable(source_);
    if (value & kDisable) interrupts.disable(source_);
    if (value & (kEnable | kDisable | kAcknowledge)) return;
    change_.once(changeTime, [this, value] {
      mode = field(value, 6, 0);
      interrupts.raise(source_);
    });
  }

  const u32 source_;
  tTimer change_{schedule()};
};

}  // namespace model
