#pragma once

#include <qel/resources/parameter_block.h>

#include <span>

#include "frame/status.h"

namespace nQelVarnel100 {

/// Whether a block is there and has at least that many bytes. The size is wide because counts come from user mode.
inline bool holds(const iControlParameterBlock* block, u64 size, tStatus2& status) {
  return block != nullptr && block->getBufferSize(status) >= size;
}

/// A driver refuses a control call that lacks something with kBadState. True when the status is then free of errors.
inline bool require(bool condition, const tOrigin& origin, tStatus2& status) {
  if (!condition) setTStatus2(status, kBadState, origin);
  return status.isNotFatal();
}

/// Bytes of a block that `holds` them.
inline std::span<u8> bytesOf(iControlParameterBlock& block, u32 offset, u32 count, tStatus2& status) {
  u8* const bytes = block.getBuffer(status);
  return status.isFatal() ? std::span<u8>() : std::span(bytes + offset, count);
}

}  // namespace nQelVarnel100
