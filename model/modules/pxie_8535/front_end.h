#pragma once

#include <array>

#include "model/core/device.h"

namespace model {

// The 8535's front end and DSP. Its base is the FPGA's.
class t8535FrontEnd : public tDevice {
 public:
  t8535FrontEnd(tBoard& board, u32 base);

  // Once every group has been reset and set up, and the channel's four lines have been driven since the last reset.
  bool isReady(u32 channel) const;

  // The level of a line of each channel, by channel number.
  struct tLines {
    u32 levels = 0;
    u32 driven = 0;
  };
  tLines gainA, gainB, select, orderCode;
  std::array<u32, 32> dspValues{};
  // A bit for each group.
  u32 faultyGroups = 0;

 private:
  void addMask(u32 low, u32 high, tLines& lines, bool byPosition);

  u32 resetGroups_ = 0;
  std::array<u32, 4> groupSettings_{};
};

}  // namespace model
