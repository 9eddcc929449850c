#pragma once

#include <array>

#include "model/core/device.h"

namespace model {

// What Brisa has beside its scan list: the readings of its four channel groups and its switch register.
class tBrisaFrontEnd : public tDevice {
 public:
  struct tGroup {
    u32 firstReading = 0;
    u32 secondReading = 0;
  };

  tBrisaFrontEnd(tBoard& board, u32 base) : tDevice(board, base) {
    for (u32 n = 0; n < groups.size(); ++n) {
      readable(0x300 + 0x10 * n, groups[n].firstReading);
      readable(0x304 + 0x10 * n, groups[n].secondReading);
    }
    storage(0x8B4, switches);
  }

  std::array<tGroup, 4> groups{};
  u32 switches = 0;
};

}  // namespace model
