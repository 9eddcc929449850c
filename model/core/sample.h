#pragma once

#include <qel/types.h>

namespace model {

// What a converter delivers for a channel at its n-th point, so that a test sees order and loss. A 16-bit sample is the
// low half of it.
constexpr u32 sampleValue(u32 channel, u32 point) { return point << 8 | channel; }

}  // namespace model
