/*
 * Backs the platform allocator and its locked blocks with the simulated heap. Side tables keyed by
 * address hold what the heap calls are not given: the flags of allocator blocks and the sizes of
 * locked ones. Each table has its own mutex, and an entry must go before its block is freed.
 */
#include <qel/hrt/mem_block.h>
#include <qel/hrt/memory.h>

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/hosted/hrt/memory.h"
#include "platform/hosted/hrt/status_word.h"
#include "platform/hosted/kernel/device_bus.h"
#include "platform/hosted/kernel/heap.h"

using namespace hosted;

namespace {

constexpr char kBlock[] = "allocator block";
constexpr char kLockedBlock[] = "locked block";

/// The sizes of the locked blocks, in which a simulated device's registers may live.
struct tLockedBlocks {
  std::mutex mutex;
  std::map<const void*, size_t> sizes;
};
tLockedBlocks& lockedBlocks() { return immortal<tLockedBlocks>(); }

/// The flags of the live allocator blocks.
struct tBlockFlags {
  std::mutex mutex;
  std::map<const void*, u32> flags;
};
tBlockFlags& blockFlags() { return immortal<tBlockFlags>(); }

}  // namespace

// An error already in the status does not stop the allocation, and the status is written only on
// failure. The contents are not cleared here.
void* _memNewUsingCRT(size_t size, u32 flags, i32* status) {
  if (flags != kContainerAllocation && flags != kObjectAllocation) reportViolation("unknown allocation flags");
  void* block = allocateBlock(kAllocatorBlock, kBlock, size);
  if (block == nullptr) {
    report(status, kMemoryFull);
    return nullptr;
  }
  const std::scoped_lock lock(blockFlags().mutex);
  blockFlags().flags[block] = flags;
  return block;
}

void _memDelete(void* block) {
  if (block == nullptr) return;
  {
    // Erase before freeing: once freed, the address may be handed to another thread, whose new
    // entry would then be erased instead.
    const std::scoped_lock lock(blockFlags().mutex);
    blockFlags().flags.erase(block);
  }
  freeBlock(block, kBlock);
}

u32 hosted::allocationFlagsOf(const void* block) {
  const std::scoped_lock lock(blockFlags().mutex);
  const auto found = blockFlags().flags.find(block);
  // All bits set marks an address that is no live allocator block.
  return found != blockFlags().flags.end() ? found->second : ~0u;
}

void tMemBlockReferenceBase::allocate(size_t size, i32* status, u32, u32 alignment) {
  if (holdsError(status)) return;
  // Refused before the old block is released, so an unsupported alignment leaves the reference as
  // it was.
  if (alignment > alignof(std::max_align_t)) return report(status, kNotSupported);
  // From here on the old block is gone, so a full heap leaves the reference empty.
  free();
  block_ = allocateBlock(kAllocatorBlock, kLockedBlock, size);
  if (block_ == nullptr) return report(status, kMemoryFull);
  std::memset(block_, 0, size);
  const std::scoped_lock lock(lockedBlocks().mutex);
  lockedBlocks().sizes[block_] = size;
}

void tMemBlockReferenceBase::free() {
  if (block_ == nullptr) return;
  // Clearing the member first makes a repeated free do nothing.
  void* const block = std::exchange(block_, nullptr);
  size_t size = 0;
  {
    const std::scoped_lock lock(lockedBlocks().mutex);
    // Extracting reads the size and drops the entry in one step under the lock; an unlisted block
    // counts as size 0.
    if (auto found = lockedBlocks().sizes.extract(block)) size = found.mapped();
  }
  // The check needs the address range while the block still exists, so it precedes the release to
  // the heap.
  checkMemoryRelease(block, size);
  freeBlock(block, kLockedBlock);
}

void* tMemBlockReferenceBase::getPointer(i32* status) const { return holdsError(status) ? nullptr : block_; }

void* tMemBlockReferenceBase::getPageLockedPointer(i32* status) const { return getPointer(status); }
