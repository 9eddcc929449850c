#include "frame/portable/pool.h"

namespace nQelPellam100 {

void* allocateFromPool(size_t size, tStatus& status) {
  if (status.isFatal()) return nullptr;
  void* block = ExAllocatePoolWithTag(kNonPagedPoolNx, size, kPortablePoolTag);
  if (block == nullptr) status.set(kOutOfMemory, {"memory", 520});
  return block;
}

void** allocatePointerSlot(tStatus& status) {
  static_assert(sizeof(void*) == 8);
  return static_cast<void**>(allocateFromPool(sizeof(void*), status));
}

size_t addSizes(size_t a, size_t b, tStatus& status) {
  if (a + b < a) status.set(kOutOfMemory, {"Allocator", 32});
  return a + b;
}

}  // namespace nQelPellam100
