#pragma once

#include "frame/memory_block.h"

namespace nQelPellam100 {

/// Zeroed pages for a buffer that the timing controller writes: the status-push buffer, or a ring of samples.
class tKRX9PageList {
 public:
  tKRX9PageList() = default;
  tKRX9PageList(const tKRX9PageList&) = delete;
  tKRX9PageList& operator=(const tKRX9PageList&) = delete;
  ~tKRX9PageList() { free(); }

  /// The length is in bytes and the flags are tMemoryFlag values. kPagesAlreadyAllocated while it holds a block.
  void allocate(u64 length, u32 flags, tStatus2& status);
  /// Maps the block at the first call. Null under an error.
  void* getSystemAddress(tStatus2& status);
  void free();

  const tMemoryBlock& getBlock() const { return block_; }
  /// As asked for; 0 when nothing is allocated.
  u64 getLength() const { return length_; }

 private:
  tMemoryBlock block_;
  u64 length_ = 0;
  tMdl* mapping_ = nullptr;
  void* systemAddress_ = nullptr;
};

}  // namespace nQelPellam100
