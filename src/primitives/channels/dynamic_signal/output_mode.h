#pragma once

#include "regmaps/modules/resampling/fifo_adapters.h"

namespace nQelPellam100 {

/// Writes what the mode of an output channel means for the FIFO adapters, and answers the mode bit of the channel's
/// front end. kBadSelector, and nothing written, for an unknown mode.
inline bool applyOutputMode(tFifoAdaptersRegMap& fifoAdapters, u32 channel, i32 mode, tStatus2& status,
                            const tOrigin& origin) {
  constexpr i32 kWithoutModeBit = 1;
  constexpr i32 kWithoutFifo = 2;
  if (mode < 0 || mode > kWithoutFifo) setTStatus2(status, kBadSelector, origin);
  fifoAdapters.channelModes.writeField(channel + 1, mode != kWithoutFifo, status);
  return mode != kWithoutModeBit;
}

}  // namespace nQelPellam100
