#pragma once

#include <qel/kernel/memory_manager.h>

#include <atomic>

#include "frame/status_record.h"

namespace nQelPellam100 {

/// A descriptor list for a range, from the pool of `allocateFromPool`. With `build` the range must be non-paged memory,
/// and the list gets its frame numbers.
tMdl* allocateMdl(void* address, u64 length, bool build, tStatus& status);

/// The system address of a list's range, which is mapped unless it has one already.
void* mapIntoSystemSpace(tMdl& list, tStatus& status);

enum tMemoryFlag : u32 {
  kContiguousMemory = 1,
  kMemoryBelow4Gb = 2,
  kZeroedMemory = 4,
};

/// Physically consecutive bytes.
struct tMemoryRun {
  u64 address = 0;
  u64 length = 0;

  friend bool operator==(const tMemoryRun&, const tMemoryRun&) = default;
};

/// A counted reference to memory that a device can reach. Copies share the memory; the last one to go frees it.
class tMemoryBlock {
 public:
  enum class tKind : u32 { kNone = 0, kContiguous = 1, kPages = 2, kLockedPages = 3 };

  static constexpr u32 kUnlimitedSegment = 0xFFFFFFFF;

  tMemoryBlock() = default;
  /// Takes over a list from `allocateMdl` whose pages are locked. Such a block has a single owner: do not copy it.
  explicit tMemoryBlock(tMdl* lockedPages) : mdl_(lockedPages), kind_(tKind::kLockedPages) {}
  tMemoryBlock(const tMemoryBlock& other);
  tMemoryBlock(tMemoryBlock&& other) noexcept { swap(other); }
  tMemoryBlock& operator=(tMemoryBlock other) noexcept {
    swap(other);
    return *this;
  }
  ~tMemoryBlock() { free(); }

  /// Lets go of what the block held. Memory starts at a page boundary, so the alignment must divide the page size.
  void allocate(u64 size, u32 flags, u32 alignment, tStatus& status);
  void allocateLimited(u64 size, u32 flags, u32 alignment, u32 maximumSegment, tStatus& status);
  void free();

  bool isEmpty() const { return mdl_ == nullptr; }
  /// Contiguous memory comes in whole pages.
  u64 getSize() const { return isEmpty() ? 0 : mdl_->byteCount; }
  tKind getKind() const { return kind_; }
  tMdl* getMdl() const { return mdl_; }

  /// Maps a window of the block into system space. `mapping` receives the list to hand to `unmapMdl`: the block's own
  /// for the whole block, else a partial one.
  void* mapMdl(u64 offset, u64 length, tMdl*& mapping, tStatus& status) const;
  /// Clears the pointer; null is harmless.
  void unmapMdl(tMdl*& mapping) const;

  /// The run that starts at a byte of the block.
  tMemoryRun getRun(u64 offset) const;

 private:
  void allocateContiguous(u64 size, u64 highestAddress, bool zeroed, tStatus& status);
  void allocatePages(u64 size, u64 highestAddress);
  void releaseMemory();
  void swap(tMemoryBlock& other);

  tMdl* mdl_ = nullptr;
  std::atomic<u32>* useCount_ = nullptr;  // null for a single owner
  tKind kind_ = tKind::kNone;
};

/// Maps device registers into system space, not cached. MmUnmapIoSpace undoes it.
void* mapDeviceMemoryWindowToProcess(u64 physicalAddress, u64 length, tStatus& status);

}  // namespace nQelPellam100
