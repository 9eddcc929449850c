#include <qel/hrt/mem_block.h>
#include <qel/hrt/memory.h>

#include <cstring>
#include <utility>

#include "platform/hosted/hrt/status_word.h"
#include "platform/hosted/kernel/heap.h"

using namespace hosted;

namespace {

constexpr char kBlock[] = "allocator block";
constexpr char kLockedBlock[] = "locked block";

}  // namespace

void* _memNewUsingCRT(size_t size, u32 flags, i32* status) {
  if (flags != kContainerAllocation && flags != kObjectAllocation) reportViolation("unknown allocation flags");
  void* block = allocateBlock(kAllocatorBlock, kBlock, size);
  if (block == nullptr) report(status, kMemoryFull);
  return block;
}

void _memDelete(void* block) {
  if (block != nullptr) freeBlock(block, kBlock);
}

void tMemBlockReferenceBase::allocate(size_t size, i32* status, u32, u32 alignment) {
  if (holdsError(status)) return;
  if (alignment > alignof(std::max_align_t)) return report(status, kNotSupported);
  free();
  block_ = allocateBlock(kAllocatorBlock, kLockedBlock, size);
  if (block_ == nullptr) return report(status, kMemoryFull);
  std::memset(block_, 0, size);
}

void tMemBlockReferenceBase::free() {
  if (block_ != nullptr) freeBlock(std::exchange(block_, nullptr), kLockedBlock);
}

void* tMemBlockReferenceBase::getPointer(i32* status) const { return holdsError(status) ? nullptr : block_; }

void* tMemBlockReferenceBase::getPageLockedPointer(i32* status) const { return getPointer(status); }
