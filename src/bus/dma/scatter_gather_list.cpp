#include "bus/dma/scatter_gather_list.h"

#include <algorithm>

#include "frame/portable/pool.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tZorbelSgl";

constexpr u32 kEntrySize = sizeof(tSglEntry);

}  // namespace

void tZorbelSgl::initialize(tDMAConfiguration& configuration, u32 chunkSize, tStatus& status) {
  if (status.isFatal()) return;
  discard();
  configuration_ = &configuration;
  chunkSize_ = chunkSize;
  openChunk(status);
}

void tZorbelSgl::reset() {
  if (first_ == nullptr) return;
  freeChunksAfter(first_);
  first_->previous = nullptr;
  first_->next = nullptr;
  first_->bytesInUse = kEntrySize;
  first_->header() = {};

  while (newestStore_->older) newestStore_ = std::move(newestStore_->older);
  newestStore_->resetCursor();
  newestStore_->consume(chunkSize_);
}

void tZorbelSgl::discard() {
  reset();
  if (first_ != nullptr) ExFreePoolWithTag(first_, kPortablePoolTag);
  first_ = nullptr;
  last_ = nullptr;
  newestStore_.reset();
}

void tZorbelSgl::freeChunksAfter(tChunk* chunk) {
  while (last_ != chunk) ExFreePoolWithTag(std::exchange(last_, last_->previous), kPortablePoolTag);
}

tOwned<tZorbelSglChunkStore> tZorbelSgl::createChunkStore(tStatus& status) const {
  auto store = tryMake<tZorbelSglChunkStore>(*configuration_, chunkSize_, status);
  if (!store) status.set(kOutOfMemory, {kSource, __LINE__});
  if (status.isFatal()) return nullptr;
  return store;
}

tZorbelSglChunkyLink* tZorbelSgl::openChunk(tStatus& status) {
  if (configuration_ == nullptr) status.set(kNotConfigured, {kSource, __LINE__});
  if (status.isFatal()) return nullptr;
  if (!newestStore_ || !newestStore_->hasRoomFor(chunkSize_)) {
    auto store = createChunkStore(status);
    if (!store) return nullptr;
    store->older = std::move(newestStore_);
    newestStore_ = std::move(store);
  }

  void* descriptor = allocateFromPool(sizeof(tChunk), status);
  if (descriptor == nullptr) return nullptr;
  auto* chunk = ::new (descriptor) tChunk{.previous = last_,
                                          .next = last_ != nullptr ? last_->next : nullptr,
                                          .busAddress = newestStore_->getBusAddress(),
                                          .capacity = chunkSize_,
                                          .memory = reinterpret_cast<tSglEntry*>(newestStore_->getAddress())};
  chunk->header() = {};
  newestStore_->consume(chunkSize_);
  (last_ != nullptr ? last_->next : first_) = chunk;
  last_ = chunk;
  return chunk;
}

tZorbelSglChunkyLink* tZorbelSgl::addEntry(u64 address, u32 size, tStatus& status) {
  if (size == 0) status.set(kInvalidParameter, {kSource, __LINE__});
  if (status.isFatal()) return nullptr;
  if ((last_ == nullptr || last_->freeEntries() == 0) && openChunk(status) == nullptr) return nullptr;

  const tSglEntry entry = {.size = size, .flags = 0, .address = address};
  if (last_->append({&entry, 1}) == 0) status.set(kOutOfMemory, {kSource, __LINE__});
  return status.isFatal() ? nullptr : last_;
}

void tZorbelSgl::addMapSegments(tDirectDMAMap& map, tStatus& status) {
  while (status.isNotFatal() && map.hasMoreSegments()) {
    const tMemoryRun segment = map.nextSegment();
    // A block, and so a segment, is shorter than 4 GB.
    addEntry(segment.address, static_cast<u32>(segment.length), status);
  }
}

void tZorbelSgl::closeRing(tStatus& status) {
  if (status.isFatal()) return;
  if (first_ == nullptr || first_->entries().empty()) {
    status.set(kInvalidParameter, {kSource, __LINE__});
    return;
  }

  if (first_ != last_ && !isTwoChunkRing()) balance(pullForward());
  if (first_ == last_) repeatIntoSecondChunk(status);
  if (status.isFatal()) return;

  last_->next = first_;
  first_->previous = last_;
  if (first_->next == last_) last_->header().flags |= tSglEntry::kTwoChunkRing;
  writeLinks();
  for (auto* store = newestStore_.get(); store != nullptr; store = store->older.get()) store->flush();
}

void tZorbelSgl::buildRing(tDirectDMAMap& map, tStatus2& status) {
  if (status.isFatal()) return;
  map.resetCursor();
  withRecord(status, [&](tStatus& record) {
    addMapSegments(map, record);
    closeRing(record);
  });
}

tDMADescriptor tZorbelSgl::getDescriptor() const {
  return first_ != nullptr ? tDMADescriptor{first_->busAddress, first_->bytesInUse} : tDMADescriptor{};
}

bool tZorbelSgl::isTwoChunkRing() const {
  return first_->next == last_ && (last_->header().flags & tSglEntry::kTwoChunkRing);
}

/// Fills every chunk from those behind it and drops the chunks that end up empty. Answers how many are kept.
u32 tZorbelSgl::pullForward() {
  u32 kept = 0;
  for (tChunk* chunk = first_; chunk != nullptr; chunk = after(chunk), ++kept) {
    for (tChunk* later = after(chunk); later != nullptr && chunk->freeEntries() != 0; later = after(later)) {
      chunk->pullFrom(*later);
    }
    if (chunk->entries().empty()) {
      tChunk* const successor = last_->next;
      freeChunksAfter(chunk->previous);
      last_->next = successor;
      if (successor == nullptr) last_->header().flags |= tSglEntry::kEndOfList;
      break;
    }
  }
  return kept;
}

/// Spreads the room of a last chunk that is at most half full over the chunks before it.
void tZorbelSgl::balance(u32 chunkCount) {
  if (chunkCount == 0 || last_->bytesInUse > chunkSize_ / 2) return;
  const u32 spareEntries = std::max((chunkSize_ - last_->bytesInUse) / kEntrySize / chunkCount, 1u);
  const u32 target = chunkSize_ - kEntrySize * spareEntries;
  for (tChunk* chunk = last_; chunk != first_ && chunk->bytesInUse < target; chunk = chunk->previous) {
    chunk->takeTailOfPrevious((target - chunk->bytesInUse + kEntrySize - 1) / kEntrySize);
  }
}

/// A ring has at least two chunks, so a single one is stretched over two by repeating its entries.
void tZorbelSgl::repeatIntoSecondChunk(tStatus& status) {
  tChunk* const second = openChunk(status);
  if (second == nullptr) return;
  const std::span<const tSglEntry> round = first_->entries();
  size_t copied = 0;
  do {
    copied = first_->append(round);
  } while (copied == round.size());
  second->append(round.subspan(copied));
  while (second->freeEntries() >= round.size()) second->append(round);
}

void tZorbelSgl::writeLinks() {
  for (tChunk* chunk = first_; chunk != nullptr; chunk = after(chunk)) {
    tSglEntry& header = chunk->header();
    header.size = chunk->next->bytesInUse;
    header.address = chunk->next->busAddress;
    if (chunk != last_) header.flags = 0;
  }
}

}  // namespace nQelPellam100
