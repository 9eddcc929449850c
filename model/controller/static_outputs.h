#pragma once

#include "model/core/device.h"

namespace model {

// The static lines of the timing controller's digital-output block. Its base is the controller's.
class tStaticOutputs : public tDevice {
 public:
  tStaticOutputs(tBoard& board, u32 base) : tDevice(board, base + 0x4AC) {
    writable(0x04, levels);
    writable(0x08, driven);
  }

  bool isDrivenLow(u32 line) const { return (driven & ~levels & bit(line)) != 0; }

  u32 levels = 0;
  u32 driven = 0;
};

}  // namespace model
