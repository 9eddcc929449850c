#pragma once

#include "frame/dma_configuration.h"

namespace nQelPellam100 {

/// Memory that a device can address, mapped into system space for as long as it is held.
class tDMABuffer {
 public:
  explicit tDMABuffer(tDMAConfiguration& configuration) : configuration_(configuration) {}
  tDMABuffer(const tDMABuffer&) = delete;
  tDMABuffer& operator=(const tDMABuffer&) = delete;
  ~tDMABuffer() { free(); }

  /// Frees what was held first. A failure leaves the buffer empty.
  void allocate(u64 size, u32 flags, u32 alignment, tStatus& status);
  void free();

  const tMemoryBlock& getBlock() const { return block_; }
  u8* getAddress() const { return address_; }

 private:
  tDMAConfiguration& configuration_;
  tMemoryBlock block_;
  tMdl* mapping_ = nullptr;
  u8* address_ = nullptr;
};

}  // namespace nQelPellam100
