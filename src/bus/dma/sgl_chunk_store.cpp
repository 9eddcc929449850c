#include "bus/dma/sgl_chunk_store.h"

#include <qel/hrt/register_access.h>

namespace nQelPellam100 {
namespace {

constexpr u32 kChunkAlignment = 512;

constexpr u64 roundUp(u64 size, u64 unit) { return (size + unit - 1) / unit * unit; }

}  // namespace

tZorbelSglChunkStore::tZorbelSglChunkStore(tDMAConfiguration& configuration, u32 chunkSize, tStatus& status)
    : buffer_(configuration), map_(configuration) {
  const u64 size = roundUp(chunkSize, kPageSize);
  buffer_.allocate(size, kContiguousMemory | kZeroedMemory, kChunkAlignment, status);
  map_.map(buffer_.getBlock(), 0, size, tDMADirection::kToDevice, status);
  segment_ = map_.nextSegment();
}

void tZorbelSglChunkStore::consume(u32 size) { cursor_ += roundUp(size, kChunkAlignment); }

void tZorbelSglChunkStore::flush() {
  fullFence();
  map_.syncForDevice();
}

}  // namespace nQelPellam100
