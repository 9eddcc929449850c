/*
 * Hands out pool blocks from the hosted heap and remembers each one's tag, so that a release can
 * be checked against it.
 */
#include <qel/kernel/pool.h>

#include <mutex>
#include <unordered_map>

#include "platform/hosted/kernel/heap.h"
#include "platform/hosted/kernel/scheduler.h"

namespace {

/// The tag of every live block, for those who free without one.
struct tPoolTags {
  std::mutex mutex;
  std::unordered_map<void*, u32> byBlock;
};

std::string describe(u32 tag) {
  return "pool block '" + std::string(reinterpret_cast<const char*>(&tag), sizeof tag) + "'";
}

}  // namespace

void* ExAllocatePoolWithTag(tPoolType type, size_t size, u32 tag) {
  if (type == kPagedPool) hosted::requirePassiveLevel("allocation from paged pool");
  void* block = hosted::allocateBlock(hosted::kPoolBlock, describe(tag), size);
  if (block == nullptr) return nullptr;
  auto& tags = hosted::immortal<tPoolTags>();
  std::lock_guard lock(tags.mutex);
  tags.byBlock[block] = tag;
  return block;
}

void ExFreePoolWithTag(void* block, u32 tag) {
  auto& tags = hosted::immortal<tPoolTags>();
  std::lock_guard lock(tags.mutex);
  // The entry goes before the block does, so a reused address can't lose its new tag.
  const auto entry = tags.byBlock.extract(block);
  if (entry.empty()) return hosted::reportViolation("release of a pool block that is not live");
  // Tag 0 matches any block. After a mismatch the block is still freed, under the tag it was
  // allocated with.
  if (tag != 0 && tag != entry.mapped()) {
    hosted::reportViolation(describe(entry.mapped()) + " freed as " + describe(tag));
  }
  hosted::freeBlock(block, describe(entry.mapped()));
}
