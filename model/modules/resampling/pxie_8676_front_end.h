#pragma once

#include "model/core/device.h"

namespace model {

// The 8676's analog interface, which is busy for a while after each apply strobe.
class tPXIe8676FrontEnd : public tDevice {
 public:
  tPXIe8676FrontEnd(tBoard& board, u32 base) : tDevice(board, base) {
    writable(0x10, selectorControl_);
    onWrite<u32>(0x14, [this](u32 strobes) {
      if (strobes & (kStart | kReset)) ready_ = false;
      if (strobes & kApply) apply_.once(50us, [this] { ready_ = (selectorControl_ & bit(0)) != 0; });
    });
    onRead<u32>(0x38, [this] { return (apply_.isRunning() ? bit(0) : 0) | (ready_ ? kReady : 0); });
    readable(0x3C, diagnostics);
  }

  // Bits 1 and 0 are faults.
  u32 diagnostics = 0;

 private:
  static constexpr u32 kApply = bit(0);
  // The handshake of a synchronized stream source: assumed values.
  static constexpr u32 kStart = bit(9);
  static constexpr u32 kReset = bit(10);
  static constexpr u32 kReady = bit(16);

  u32 selectorControl_ = 0;
  bool ready_ = false;
  tTimer apply_{schedule()};
};

}  // namespace model
