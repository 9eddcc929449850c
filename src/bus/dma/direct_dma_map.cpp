#include "bus/dma/direct_dma_map.h"

#include <algorithm>
#include <cstring>

#include "frame/portable/pool.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tDirectDMAMap";

constexpr u64 k4Gb = u64{1} << 32;

constexpr u64 roundUpToPages(u64 bytes) { return pagesSpanned(0, bytes) * kPageSize; }

/// Enough for a buffer that starts anywhere in a page.
constexpr u64 pageSlots(u64 bytes) { return bytes <= 1 ? bytes : pagesSpanned(0, bytes) + 1; }

/// Calls `visit(run, position)` for each physically contiguous piece of a range, position counting from its start.
template <class tVisitor>
void forEachRun(const tMemoryBlock& block, u64 offset, u64 length, tVisitor visit) {
  for (u64 position = 0; position < length;) {
    tMemoryRun run = block.getRun(offset + position);
    run.length = std::min(run.length, length - position);
    visit(run, position);
    position += run.length;
  }
}

}  // namespace

void tDirectDMAMap::tBounceRecord::mapClient(const tMemoryBlock& client, u64 offsetInBlock, tStatus& status) {
  // Never through the block's own list, even for the whole block: that mapping belongs to the block's owner.
  void* first =
      reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(client.getMdl()->virtualAddress()) + offsetInBlock);
  if (const size_t needed = MmSizeOfMdl(first, length); needed > listSize) {
    freeList();
    list = allocateMdl(first, length, false, status);
    if (list == nullptr) return;
    listSize = needed;
  }
  IoBuildPartialMdl(client.getMdl(), list, first, static_cast<u32>(length));
  clientAddress = static_cast<u8*>(mapIntoSystemSpace(*list, status));
}

void tDirectDMAMap::tBounceRecord::unmapClient() {
  if (clientAddress != nullptr && (list->flags & kMdlPartialHasBeenMapped)) MmUnmapLockedPages(clientAddress, list);
  *this = {.list = list, .listSize = listSize};
}

void tDirectDMAMap::tBounceRecord::freeList() {
  if (list != nullptr) ExFreePoolWithTag(list, kPortablePoolTag);
  list = nullptr;
  listSize = 0;
}

void tDirectDMAMap::reserve(u64 bytes, tStatus& status) {
  const u64 slots = pageSlots(bytes);
  if (status.isFatal() || slots <= records_.size()) return;
  if (!segments_.reserve(slots) || !records_.resize(slots)) status.set(kOutOfMemory, {kSource, __LINE__});
}

void tDirectDMAMap::release() {
  unmap();
  for (tBounceRecord& record : records_) record.freeList();
  tSequence<tBounceRecord>().swap(records_);
  tSequence<tMemoryRun>().swap(segments_);
  bounceBuffer_.free();
}

void tDirectDMAMap::map(const tMemoryBlock& client, u64 offset, u64 length, tDMADirection direction, tStatus& status) {
  if (status.isFatal()) return;
  unmap();
  offset_ = offset;
  length_ = length;
  direction_ = direction;
  if (offset > client.getSize() || length > client.getSize() - offset)
    status.set(kInvalidParameter, {kSource, __LINE__});
  reserve(client.getSize(), status);

  if (status.isNotFatal() && configuration_.getAddressing() == tDMAConfiguration::tAddressing::k32Bit &&
      MmHasMemoryAbove4Gb()) {
    const u64 bounceSize = findBouncedRanges(client);
    if (bounceSize > bounceBuffer_.getBlock().getSize()) bounceBuffer_.allocate(bounceSize, 0, kPageSize, status);
  }
  buildSegments(client, status);
  if (status.isFatal()) unmap();
}

/// Answers how large the bounce buffer must be.
u64 tDirectDMAMap::findBouncedRanges(const tMemoryBlock& client) {
  u64 total = 0;
  tBounceRecord* last = nullptr;
  forEachRun(client, offset_, length_, [&](const tMemoryRun& run, u64 position) {
    if (run.address + run.length <= k4Gb) return;
    total += roundUpToPages(run.length);
    if (last == nullptr || last->offset + last->length != position) {
      last = &records_[recordCount_++];
      last->offset = position;
    }
    last->length += run.length;
  });
  return total;
}

void tDirectDMAMap::buildSegments(const tMemoryBlock& client, tStatus& status) {
  if (status.isFatal()) return;
  u64 position = 0;
  u64 bounceOffset = 0;
  for (tBounceRecord& record : activeRecords()) {
    addSegments(client, offset_ + position, record.offset - position);
    record.mapClient(client, offset_ + record.offset, status);
    if (status.isFatal()) return;
    addSegments(bounceBuffer_.getBlock(), bounceOffset, record.length);
    record.bounceAddress = bounceBuffer_.getAddress() + bounceOffset;
    bounceOffset += roundUpToPages(record.length);
    position = record.offset + record.length;
  }
  addSegments(client, offset_ + position, length_ - position);
}

// Cannot fail: no range has more segments than the client has pages, and `reserve` has made room for those.
void tDirectDMAMap::addSegments(const tMemoryBlock& block, u64 offset, u64 length) {
  forEachRun(block, offset, length, [&](const tMemoryRun& run, u64) { segments_.append(run); });
}

void tDirectDMAMap::unmap() {
  for (tBounceRecord& record : activeRecords()) record.unmapClient();
  recordCount_ = 0;
  segments_.clear();
  cursor_ = 0;
  offset_ = 0;
  length_ = 0;
}

void tDirectDMAMap::syncForDevice() {
  if (direction_ != tDMADirection::kToDevice) return;
  for (const tBounceRecord& record : activeRecords()) {
    std::memcpy(record.bounceAddress, record.clientAddress, record.length);
  }
}

void tDirectDMAMap::syncForProcessor(u64 limit) {
  if (direction_ != tDMADirection::kFromDevice) return;
  for (const tBounceRecord& record : activeRecords()) {
    if (record.offset >= limit) return;
    std::memcpy(record.clientAddress, record.bounceAddress, std::min(record.length, limit - record.offset));
  }
}

}  // namespace nQelPellam100
