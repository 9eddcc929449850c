#pragma once

#include <array>

#include "model/core/device.h"

namespace model {

// Kelvor's 32 channels, the table that connects them to the lanes of the DSP synchronizers, and the cold junction.
class tKelvorFrontEnd : public tDevice {
 public:
  static constexpr u8 kNoChannel = 0x80;

  // `base` is the start of the module's FPGA.
  tKelvorFrontEnd(tBoard& board, u32 base) : tDevice(board, base) {
    lanes.fill(kNoChannel);
    storage(0x40, offeredBits_);
    onWrite<u32>(0x44, [this](u32 channels) { channelBits = (channelBits & ~channels) | (offeredBits_ & channels); });
    storage(0x48, bankBits);
    onWrite<u32>(0x70, [this](u32 command) { pulses += command & bit(0); });
    readable(0x74, coldJunction);
    for (u32 word = 0; word < 8; ++word) {
      onWrite<u32>(0xE0 + 4 * word, [this, word](u32 value) { connectLanes(4 * word, value); });
    }
  }

  u32 channelBits = 0;
  u32 bankBits = 0;
  // The channel that feeds each lane.
  std::array<u8, 32> lanes;
  u32 pulses = 0;
  // Twelve bits, in two's complement.
  u32 coldJunction = 0x190;

 private:
  // Assumed: kNoChannel leaves a lane as it is, since every commit writes it to the lanes of the other tasks.
  void connectLanes(u32 first, u32 channels) {
    for (u32 lane = first; lane < first + 4; ++lane, channels >>= 8) {
      if ((channels & kNoChannel) == 0) lanes[lane] = static_cast<u8>(channels);
    }
  }

  u32 offeredBits_ = 0;
};

}  // namespace model
