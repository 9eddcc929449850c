#include "bus/dma/dma_buffer.h"

namespace nQelPellam100 {

void tDMABuffer::allocate(u64 size, u32 flags, u32 alignment, tStatus& status) {
  if (status.isFatal()) return;
  free();
  configuration_.allocate(block_, size, flags, alignment, status);
  address_ = static_cast<u8*>(block_.mapMdl(0, block_.getSize(), mapping_, status));
  if (status.isFatal()) free();
}

void tDMABuffer::free() {
  if (block_.isEmpty()) return;
  block_.unmapMdl(mapping_);
  address_ = nullptr;
  configuration_.release(block_);
}

}  // namespace nQelPellam100
