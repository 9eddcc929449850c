#pragma once

#include "model/core/device.h"

namespace model {

// The front ends of Jastro's channels, which stay busy for a while after each update request.
class tJastroFrontEnd : public tDevice {
 public:
  tJastroFrontEnd(tBoard& board, u32 base) : tDevice(board, base) {
    onWrite<u32>(0x1C, [this](u32 value) {
      if (value & bit(0)) update_.once(50us, [] {});
    });
    onRead<u32>(0x1C, [this] { return update_.isRunning() ? bit(0) : 0; });
    readable(0x20, diagnostics);
  }

  // Bits 1 and 0 are faults.
  u32 diagnostics = 0;

 private:
  tTimer update_{schedule()};
};

}  // namespace model
