#pragma once

#include "frame/memory_block.h"
#include "frame/owned.h"

namespace nQelPellam100 {

/// Maps a DMA buffer into one user process, so that user mode can read it without a request. Only that process can
/// remove the mapping; until it does, or ends, the pages stay allocated whatever becomes of the handle. The owner
/// serialises all calls.
class tKRX9UserMemoryHandle {
 public:
  tKRX9UserMemoryHandle();
  tKRX9UserMemoryHandle(const tKRX9UserMemoryHandle&) = delete;
  tKRX9UserMemoryHandle& operator=(const tKRX9UserMemoryHandle&) = delete;
  ~tKRX9UserMemoryHandle();

  /// Shares the block in place of the one held so far.
  void copyMemoryBlockRef(const tMemoryBlock& source, tStatus2& status);

  /// The address in the calling process, which may ask again.
  void* map(tStatus2& status);
  /// True when nothing is mapped any more.
  bool unmap(tStatus2& status);

  /// 0 when the block holds no pages.
  u64 getSize() const { return block_.getSize(); }

 private:
  class tMapping;

  tMemoryBlock block_;
  tOwned<tMapping> mapping_;
};

}  // namespace nQelPellam100
