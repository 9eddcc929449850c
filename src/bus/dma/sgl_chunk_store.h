#pragma once

#include "bus/dma/direct_dma_map.h"
#include "frame/owned.h"

namespace nQelPellam100 {

/// A contiguous piece of DMA memory from which the chunks of a scatter-gather list are cut.
class tZorbelSglChunkStore {
 public:
  tZorbelSglChunkStore(tDMAConfiguration& configuration, u32 chunkSize, tStatus& status);

  bool hasRoomFor(u32 size) const { return cursor_ + size <= segment_.length; }
  // Where the next chunk will lie.
  u64 getBusAddress() const { return segment_.address + cursor_; }
  u8* getAddress() const { return buffer_.getAddress() + cursor_; }

  /// Moves past a chunk, to the next place that is aligned as the chip needs.
  void consume(u32 size);
  /// Makes what was written visible to the device.
  void flush();
  void resetCursor() { cursor_ = 0; }

  tOwned<tZorbelSglChunkStore> older;

 private:
  u64 cursor_ = 0;
  tMemoryRun segment_;
  tDMABuffer buffer_;
  tDirectDMAMap map_;
};

}  // namespace nQelPellam100
