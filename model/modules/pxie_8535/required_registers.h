#pragma once

#include "model/core/device.h"

namespace model {

// The block at the start of the 8535's FPGA. The image is compatible with the driver until a test changes it.
class tRequiredRegisters : public tDevice {
 public:
  tRequiredRegisters(tBoard& board, u32 base) : tDevice(board, base) {
    readable(0x00, identification);
    readable(0x04, oldestCompatibleVersion);
    readable(0x08, version);
    readable(0x0C, versionIncrement);
    storage(0x18, scratch[0]);
    storage(0x1C, scratch[1]);
  }

  u32 identification = 0x3A2B8535;
  u32 oldestCompatibleVersion = 0x02000000;
  u32 version = 0x020000E0;
  u32 versionIncrement = 0x0F;
  u32 scratch[2] = {};
};

}  // namespace model
