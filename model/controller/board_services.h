#pragma once

#include "model/core/device.h"

namespace model {

// The timing controller's signature and scratch register.
class tBoardServices : public tDevice {
 public:
  static constexpr u32 kRevision1 = 0x08050509;
  static constexpr u32 kRevision2 = 0x08050501;

  tBoardServices(tBoard& board, u32 base) : tDevice(board, base) {
    storage(0x04, scratch);
    readable(0x60, signature);
  }

  u32 scratch = 0;
  u32 signature = kRevision2;
};

}  // namespace model
