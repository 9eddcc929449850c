#pragma once

#include "registers/register_array.h"
#include "settings/records/channel_interface_data.h"

namespace nQelPellam100 {

/// Programs each channel's pair of calibration registers, the lower one first and with the triple's second value. A
/// channel that has no pair reports `onBadChannel` from `origin` and ends the walk.
inline void writeCalibrationTriples(const tSequence<tWordTriple>& triples, iRegisterArray& lower, iRegisterArray& upper,
                                    tBits bits, i32 onBadChannel, const tOrigin& origin, tStatus2& status) {
  for (const tWordTriple& triple : triples) {
    if (triple.channel >= lower.size()) setTStatus2(status, onBadChannel, origin);
    if (status.isFatal()) return;
    lower.at(triple.channel, status).writeBits(bits, static_cast<u32>(triple.secondValue), status);
    upper.at(triple.channel, status).writeBits(bits, triple.firstValue, status);
  }
}

}  // namespace nQelPellam100
