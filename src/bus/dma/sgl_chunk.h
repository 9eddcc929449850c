#pragma once

#include <qel/types.h>

#include <span>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// One entry of a scatter-gather list, as the bridge chip reads it. A chunk's header has the same form and describes
/// the next chunk. Only headers carry flags.
struct tSglEntry {
  static constexpr u32 kEndOfList = 1u << 31;
  static constexpr u32 kTwoChunkRing = 1u << 30;

  u32 size;
  u32 flags;
  u64 address;
};
static_assert(sizeof(tSglEntry) == 16);

/// The driver's descriptor of one chunk: a header and its entries, in memory that a chunk store owns.
struct tZorbelSglChunkyLink {
  tSglEntry& header() const { return memory[0]; }
  std::span<tSglEntry> entries() const { return {memory + 1, bytesInUse / sizeof(tSglEntry) - 1}; }
  size_t freeEntries() const { return capacity > bytesInUse ? (capacity - bytesInUse) / sizeof(tSglEntry) : 0; }

  /// Appends as many of the entries as fit, and answers how many.
  size_t append(std::span<const tSglEntry> more);
  /// Fills up from the front of a later chunk.
  void pullFrom(tZorbelSglChunkyLink& later);
  /// Moves the last `count` entries of the predecessor in front of this chunk's own.
  void takeTailOfPrevious(size_t count);

  u32 bytesInUse = sizeof(tSglEntry);  // the header included
  tZorbelSglChunkyLink* previous = nullptr;
  tZorbelSglChunkyLink* next = nullptr;
  u64 busAddress = 0;
  u64 capacity = 0;
  tSglEntry* memory = nullptr;
};

}  // namespace nQelPellam100
