#pragma once

#include "frame/sequence.h"

namespace nQelPellam100 {

/// Zeroed bytes; none under an error, which a failed allocation leaves.
inline tSequence<u8> allocateBuffer(size_t size, tStatus2& status, const tOrigin& origin) {
  tSequence<u8> buffer;
  if (status.isNotFatal() && !buffer.resize(size)) setTStatus2(status, kMemoryFull, origin);
  return buffer;
}

}  // namespace nQelPellam100
