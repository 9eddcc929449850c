#pragma once

#include "model/core/device.h"

namespace model {

// The circuit that joins an engine's FIFO to a DMA channel of the bridge.
class tStreamCircuit : public tDevice {
 public:
  tStreamCircuit(tBoard& board, u32 base) : tDevice(board, base) { readable(0x814, minimumRingSize); }

  u32 minimumRingSize = 0xFFC;
};

}  // namespace model
