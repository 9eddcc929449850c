#pragma once

#include "bus/dma/dma_descriptor.h"
#include "bus/dma/sgl_chunk.h"
#include "bus/dma/sgl_chunk_store.h"

namespace nQelPellam100 {

/// The list that a DMA channel of the bridge follows: entries in linked chunks of a fixed size. The owner serialises
/// all calls, and changes nothing while a channel runs on the list.
class tZorbelSgl {
 public:
  tZorbelSgl() = default;
  tZorbelSgl(const tZorbelSgl&) = delete;
  tZorbelSgl& operator=(const tZorbelSgl&) = delete;
  ~tZorbelSgl() { discard(); }

  /// Discards everything and opens the first chunk. The chunk size includes the header.
  void initialize(tDMAConfiguration& configuration, u32 chunkSize, tStatus& status);
  /// Leaves one empty chunk.
  void reset();

  /// Answers the chunk that received the entry.
  tZorbelSglChunkyLink* addEntry(u64 address, u32 size, tStatus& status);
  /// Adds the map's segments from its cursor on.
  void addMapSegments(tDirectDMAMap& map, tStatus& status);

  /// Readies the list for the hardware, as a ring of at least two chunks. A list without entries is refused.
  void closeRing(tStatus& status);
  /// Adds all segments of the map and closes the ring.
  void buildRing(tDirectDMAMap& map, tStatus2& status);

  tDMADescriptor getDescriptor() const;

 private:
  using tChunk = tZorbelSglChunkyLink;

  tOwned<tZorbelSglChunkStore> createChunkStore(tStatus& status) const;
  tChunk* openChunk(tStatus& status);
  /// The next chunk, up to the last: it does not go round a ring.
  tChunk* after(const tChunk* chunk) const { return chunk == last_ ? nullptr : chunk->next; }
  void freeChunksAfter(tChunk* chunk);
  void discard();

  bool isTwoChunkRing() const;
  u32 pullForward();
  void balance(u32 chunkCount);
  void repeatIntoSecondChunk(tStatus& status);
  void writeLinks();

  u32 chunkSize_ = 0;
  tChunk* first_ = nullptr;
  tChunk* last_ = nullptr;
  tDMAConfiguration* configuration_ = nullptr;
  tOwned<tZorbelSglChunkStore> newestStore_;
};

}  // namespace nQelPellam100
