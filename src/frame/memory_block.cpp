#include "frame/memory_block.h"

#include <qel/kernel/pool.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "frame/portable/pool.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "memory";

constexpr u64 kLongestList = 0xFFFFFFFF;
constexpr u64 kHighest32BitAddress = 0xFFFFFFFF;
constexpr u64 kHighest64BitAddress = ~u64{0};

bool isValidAlignment(u32 alignment) { return alignment != 0 && kPageSize % alignment == 0; }

void freePagesAndList(tMdl* list) {
  MmFreePagesFromMdl(list);
  ExFreePoolWithTag(list, 0);
}

}  // namespace

tMdl* allocateMdl(void* address, u64 length, bool build, tStatus& status) {
  if (length == 0 || length > kLongestList) status.set(kInvalidParameter, {kSource, 564});
  if (status.isFatal()) return nullptr;

  const size_t size = MmSizeOfMdl(address, length);
  void* storage = ExAllocatePoolWithTag(kNonPagedPoolNx, size, kPortablePoolTag);
  if (storage == nullptr) {
    status.set(kOutOfMemory, {kSource, 582});
    return nullptr;
  }
  const auto first = reinterpret_cast<std::uintptr_t>(address);
  auto* list = ::new (storage) tMdl{.size = static_cast<u16>(size),
                                    .startAddress = reinterpret_cast<void*>(first - first % kPageSize),
                                    .byteCount = static_cast<u32>(length),
                                    .byteOffset = static_cast<u32>(first % kPageSize)};
  if (build) MmBuildMdlForNonPagedPool(list);
  return list;
}

void* mapIntoSystemSpace(tMdl& list, tStatus& status) {
  if (list.flags & (kMdlMappedToSystem | kMdlSourceIsNonPagedPool)) return list.mappedSystemAddress;
  void* address = MmMapLockedPagesSpecifyCache(&list, kKernelMode, kCached, nullptr, false,
                                               kNormalPagePriority | kMappingNoExecute);
  if (address == nullptr) status.set(kOutOfMemory, {kSource, 1009});
  return address;
}

tMemoryBlock::tMemoryBlock(const tMemoryBlock& other)
    : mdl_(other.mdl_), useCount_(other.useCount_), kind_(other.kind_) {
  if (useCount_ != nullptr) ++*useCount_;
}

void tMemoryBlock::swap(tMemoryBlock& other) {
  std::swap(mdl_, other.mdl_);
  std::swap(useCount_, other.useCount_);
  std::swap(kind_, other.kind_);
}

void tMemoryBlock::allocate(u64 size, u32 flags, u32 alignment, tStatus& status) {
  if (status.isFatal()) return;
  free();
  if (!isValidAlignment(alignment)) status.set(kInvalidParameter, {kSource, 633});
  if (size > kLongestList) status.set(kInvalidParameter, {kSource, 648});
  void* cell = allocateFromPool(sizeof *useCount_, status);
  if (cell == nullptr) return;
  useCount_ = ::new (cell) std::atomic<u32>(1);

  const u64 highestAddress = flags & kMemoryBelow4Gb ? kHighest32BitAddress : kHighest64BitAddress;
  // A single page is contiguous anyway, and pages always come zeroed.
  if (flags & kContiguousMemory && size > kPageSize) {
    allocateContiguous(pagesSpanned(0, size) * kPageSize, highestAddress, flags & kZeroedMemory, status);
  } else {
    allocatePages(size, highestAddress);
  }
  if (isEmpty()) {
    status.set(kOutOfMemory, {kSource, 721});
    free();
  }
}

void tMemoryBlock::allocateContiguous(u64 size, u64 highestAddress, bool zeroed, tStatus& status) {
  void* memory = MmAllocateContiguousMemory(size, highestAddress);
  if (memory == nullptr) return;
  mdl_ = allocateMdl(memory, size, true, status);
  if (mdl_ == nullptr) return MmFreeContiguousMemory(memory);
  kind_ = tKind::kContiguous;
  if (zeroed) std::memset(memory, 0, size);
}

void tMemoryBlock::allocatePages(u64 size, u64 highestAddress) {
  tMdl* list = MmAllocatePagesForMdl(0, highestAddress, 0, size);
  if (list == nullptr) return;
  if (list->byteCount < size) return freePagesAndList(list);
  mdl_ = list;
  kind_ = tKind::kPages;
}

void tMemoryBlock::allocateLimited(u64 size, u32 flags, u32 alignment, u32 maximumSegment, tStatus& status) {
  if (maximumSegment != kUnlimitedSegment && !isValidAlignment(alignment)) {
    status.set(kInvalidParameter, {kSource, 797});
  }
  allocate(size, flags, alignment, status);
}

void tMemoryBlock::free() {
  if (useCount_ == nullptr || useCount_->fetch_sub(1) == 1) {
    if (useCount_ != nullptr) ExFreePoolWithTag(useCount_, kPortablePoolTag);
    releaseMemory();
  }
  mdl_ = nullptr;
  useCount_ = nullptr;
  kind_ = tKind::kNone;
}

void tMemoryBlock::releaseMemory() {
  switch (kind_) {
    case tKind::kNone:
      break;
    case tKind::kContiguous:
      MmFreeContiguousMemory(mdl_->virtualAddress());
      ExFreePoolWithTag(mdl_, kPortablePoolTag);
      break;
    case tKind::kPages:
      freePagesAndList(mdl_);
      break;
    case tKind::kLockedPages:
      MmUnlockPages(mdl_);
      ExFreePoolWithTag(mdl_, kPortablePoolTag);
      break;
  }
}

void* tMemoryBlock::mapMdl(u64 offset, u64 length, tMdl*& mapping, tStatus& status) const {
  if (isEmpty() || offset > getSize() || length > getSize() - offset)
    status.set(kInvalidParameter, {kSource, __LINE__});
  if (status.isFatal()) return nullptr;

  mapping = mdl_;
  if (length != getSize()) {
    void* first = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(mdl_->virtualAddress()) + offset);
    mapping = allocateMdl(first, length, false, status);
    if (mapping == nullptr) return nullptr;
    IoBuildPartialMdl(mdl_, mapping, first, static_cast<u32>(length));
  }
  void* address = mapIntoSystemSpace(*mapping, status);
  if (address == nullptr) unmapMdl(mapping);
  return address;
}

void tMemoryBlock::unmapMdl(tMdl*& mapping) const {
  tMdl* list = std::exchange(mapping, nullptr);
  if (list == nullptr) return;
  if (list != mdl_) {
    if (list->flags & kMdlPartialHasBeenMapped) MmUnmapLockedPages(list->mappedSystemAddress, list);
    ExFreePoolWithTag(list, kPortablePoolTag);
  } else if (kind_ != tKind::kContiguous && list->flags & kMdlMappedToSystem) {
    MmUnmapLockedPages(list->mappedSystemAddress, list);
  }
}

tMemoryRun tMemoryBlock::getRun(u64 offset) const {
  if (offset >= getSize()) return {};
  const u64 rest = getSize() - offset;
  const u64 position = mdl_->byteOffset + offset;
  const u64* frame = mdl_->frames() + position / kPageSize;
  const u64 address = *frame * kPageSize + position % kPageSize;
  if (kind_ == tKind::kContiguous) return {address, rest};

  u64 length = kPageSize - position % kPageSize;
  for (; length < rest && frame[1] == frame[0] + 1; ++frame) length += kPageSize;
  return {address, std::min(length, rest)};
}

void* mapDeviceMemoryWindowToProcess(u64 physicalAddress, u64 length, tStatus& status) {
  if (status.isFatal()) return nullptr;
  void* address = MmMapIoSpace(physicalAddress, length, kNonCached);
  if (address == nullptr) status.set(kOutOfMemory, {kSource, __LINE__});
  return address;
}

}  // namespace nQelPellam100
