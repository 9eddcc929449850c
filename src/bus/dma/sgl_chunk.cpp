#include "bus/dma/sgl_chunk.h"

#include <algorithm>

namespace nQelPellam100 {
namespace {

u32 bytesOf(size_t entryCount) { return static_cast<u32>(entryCount * sizeof(tSglEntry)); }

}  // namespace

size_t tZorbelSglChunkyLink::append(std::span<const tSglEntry> more) {
  const size_t count = std::min(more.size(), freeEntries());
  std::copy_n(more.begin(), count, entries().end());
  bytesInUse += bytesOf(count);
  return count;
}

void tZorbelSglChunkyLink::pullFrom(tZorbelSglChunkyLink& later) {
  const std::span<tSglEntry> source = later.entries();
  const size_t count = append(source);
  std::shift_left(source.begin(), source.end(), static_cast<std::ptrdiff_t>(count));
  later.bytesInUse -= bytesOf(count);
}

void tZorbelSglChunkyLink::takeTailOfPrevious(size_t count) {
  bytesInUse += bytesOf(count);
  const std::span<tSglEntry> own = entries();
  std::shift_right(own.begin(), own.end(), static_cast<std::ptrdiff_t>(count));
  std::ranges::copy(previous->entries().last(count), own.begin());
  previous->bytesInUse -= bytesOf(count);
}

}  // namespace nQelPellam100
