#pragma once

#include <qel/kernel/pool.h>

#include <memory>
#include <type_traits>

#include "frame/status_record.h"

namespace nQelPellam100 {

inline constexpr u32 kPortablePoolTag = poolTag("tamb");

/// Uninitialised non-paged memory. Null under an error, or with kOutOfMemory when there is none.
void* allocateFromPool(size_t size, tStatus& status);

/// A cell that holds one pointer, from the same pool and with the same failure.
void** allocatePointerSlot(tStatus& status);

struct tPoolDelete {
  void operator()(void* block) const { ExFreePoolWithTag(block, kPortablePoolTag); }
};

/// Owns an array of bytes or characters from `allocateFromPool`.
template <class T>
using tPoolBlock = std::unique_ptr<T[], tPoolDelete>;

template <class T>
[[nodiscard]] tPoolBlock<T> makePoolBlock(size_t count, tStatus& status) {
  static_assert(sizeof(T) == 1 && std::is_trivial_v<T>);
  return tPoolBlock<T>(static_cast<T*>(allocateFromPool(count, status)));
}

/// A sum that overflows is a request that can never be met: kOutOfMemory.
size_t addSizes(size_t a, size_t b, tStatus& status);

}  // namespace nQelPellam100
