#pragma once

#include <qel/resources/parameter_block.h>

#include <span>

#include "frame/status.h"

namespace nQelVarnel100 {

/// `length` bytes of a block, from the offset on; none, and kBadState from `origin`, when it is shorter. The sizes are
/// wide because they come from user mode.
inline std::span<u8> requireBytes(iControlParameterBlock& block, u64 offset, u64 length, const tOrigin& origin,
                                  tStatus2& status) {
  if (offset + length > block.getBufferSize(status)) setTStatus2(status, kBadState, origin);
  u8* const bytes = block.getBuffer(status);
  return status.isFatal() ? std::span<u8>() : std::span(bytes + offset, length);
}

}  // namespace nQelVarnel100
