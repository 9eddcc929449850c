/*
 * Backs a made-up physical address space with ordinary host memory. Allocating or locking pages
 * goes through tPhysicalMemory::assign, which writes frame numbers into the caller's list and
 * records the host page behind each; readPhysical and writePhysical follow that record from an
 * address back to host bytes. Mapping hands out the host address that already exists, so it is
 * bookkeeping: flags in the list, a view of its frames and a tracked resource. Release goes the
 * other way, and frames are withdrawn before any host memory is freed.
 */
#include <qel/kernel/memory_manager.h>
#include <qel/kernel/pool.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "platform/hosted/kernel/heap.h"
#include "platform/hosted/kernel/physical_memory.h"
#include "platform/hosted/kernel/scheduler.h"

namespace hosted {
namespace {

// These descriptions are also keys: a release must name the same one as its trackResource call.
// One list can be tracked as a lock, a system mapping and a user mapping at once, and only the
// description tells them apart.
constexpr char kContiguous[] = "contiguous memory";
constexpr char kPages[] = "set of pages";
constexpr char kLock[] = "lock on pages";
constexpr char kSystemView[] = "system mapping";
constexpr char kUserView[] = "user mapping";

// As a highest address it can't be exceeded, so assign stays with the preferred cursor.
constexpr u64 kAnywhere = ~u64{0};

// The length comes from byteOffset and byteCount, so both must be set before the frames are read
// or filled.
std::span<u64> framesOf(tMdl& list) { return {list.frames(), pagesSpanned(list.byteOffset, list.byteCount)}; }

/// Gives frame numbers to host pages. The pages of one list are adjacent in the host, so mapping them costs nothing.
class tPhysicalMemory {
 public:
  // Rewinds both cursors. Pages already registered keep their frames, and later requests step
  // round them in skipUsed.
  void place(u64 address, tPageLayout layout) {
    std::lock_guard lock(mutex_);
    preferred_ = address / kPageSize;
    low_ = kLowMemory / kPageSize;
    layout_ = layout;
  }

  void assign(u8* memory, std::span<u64> frames, u64 highestAddress, bool contiguous) {
    std::lock_guard lock(mutex_);
    // A stride of 2 leaves a gap after each page, so no two frames of a list are neighbours: three
    // scattered pages from frame 100 get 100, 102 and 104, and the cursor ends at 106.
    const u64 stride = contiguous || layout_ == kContiguousPages ? 1 : 2;
    const u64 span = frames.size() * stride;
    skipUsed(preferred_, span);
    // The preferred cursor serves if the last byte of the whole span, gaps included, is within the
    // limit; otherwise the pages come from low memory. The reference makes the loop below advance
    // the cursor that was chosen.
    u64& cursor = (preferred_ + span) * kPageSize - 1 <= highestAddress ? preferred_ : low_;
    skipUsed(cursor, span);
    for (u64& frame : frames) {
      frame = cursor;
      pages_[frame] = memory;
      cursor += stride;
      memory += kPageSize;
    }
  }

  void withdraw(std::span<const u64> frames) {
    std::lock_guard lock(mutex_);
    // The releasing list must have dropped its own view by now, as releaseFrames does, or it would
    // be reported here as well. The frames are erased even after a report.
    for (const auto& [list, shown] : views_) {
      if (std::ranges::find_first_of(shown, frames) != shown.end()) {
        reportViolation("pages released while a mapping of another descriptor list still shows them");
        break;
      }
    }
    for (const u64 frame : frames) pages_.erase(frame);
  }

  /// A list mapped into an address space shows its frames until it is unmapped.
  void addView(const tMdl* list, std::span<const u64> frames) {
    std::lock_guard lock(mutex_);
    views_[list].assign(frames.begin(), frames.end());
  }
  void removeView(const tMdl* list) {
    std::lock_guard lock(mutex_);
    views_.erase(list);
  }

  u8* pageOf(u64 frame) {
    std::lock_guard lock(mutex_);
    const auto found = pages_.find(frame);
    return found != pages_.end() ? found->second : nullptr;
  }

  void addContiguous(u8* memory, std::vector<u64> frames) {
    std::lock_guard lock(mutex_);
    contiguous_[memory] = std::move(frames);
  }

  // The block must be registered, since the extracted node is used unchecked;
  // MmFreeContiguousMemory makes sure by untracking it first. The node lives until withdraw
  // returns, which keeps the span valid.
  void removeContiguous(u8* memory) {
    std::lock_guard lock(mutex_);
    withdraw(contiguous_.extract(memory).mapped());
  }

  /// The frames of contiguous memory from a page on; none for any other address.
  std::span<const u64> contiguousFrom(u8* page) {
    // Steps back to the last block that starts at or before the page. In a block of three pages,
    // its second page yields two frames, while an address past the end is capped at 3 and yields
    // none. The span points into the map, so it holds only until the block is removed.
    std::lock_guard lock(mutex_);
    auto found = contiguous_.upper_bound(page);
    if (found == contiguous_.begin()) return {};
    const auto& [start, frames] = *--found;
    return std::span(frames).subspan(std::min<size_t>((page - start) / kPageSize, frames.size()));
  }

  /// Calls `visit(host memory, bytes done, bytes in this page)` for each page of a range.
  template <class tVisit>
  bool access(u64 address, size_t size, tVisit visit) {
    // Held across all visits, so a page can't be withdrawn, and then freed, in the middle of a
    // copy.
    std::lock_guard lock(mutex_);
    for (size_t done = 0; done < size;) {
      u8* page = pageOf((address + done) / kPageSize);
      if (page == nullptr) {
        reportViolation("DMA to or from unallocated physical address " + std::to_string(address + done));
        // Pages before the missing one have already been visited, so a failed transfer may be
        // partly done.
        return false;
      }
      const size_t offset = (address + done) % kPageSize;
      // Stops at the page's end, because the next frame may lie elsewhere in the host. With 4 KiB
      // pages, 0x300 bytes from offset 0xF00 go as 0x100 and then 0x200.
      const size_t count = std::min(size - done, kPageSize - offset);
      visit(page + offset, done, count);
      done += count;
    }
    return true;
  }

 private:
  void skipUsed(u64& cursor, u64 span) const {
    // The window moves with the cursor, so the loop ends only when all of it is free. From cursor
    // 10 with span 4 and frames 11 and 14 used, the cursor goes to 12, then to 15.
    for (auto used = pages_.lower_bound(cursor); used != pages_.end() && used->first < cursor + span; ++used) {
      cursor = used->first + 1;
    }
  }

  // Recursive because removeContiguous calls withdraw, and access calls pageOf, with the lock
  // already held.
  std::recursive_mutex mutex_;
  std::map<u64, u8*> pages_;
  std::map<u8*, std::vector<u64>> contiguous_;
  std::map<const tMdl*, std::vector<u64>> views_;
  u64 preferred_ = kHighMemory / kPageSize;
  u64 low_ = kLowMemory / kPageSize;
  tPageLayout layout_ = kScatteredPages;
};

tPhysicalMemory& physical() { return immortal<tPhysicalMemory>(); }

const tResetHook resetHook([] { placePages(kHighMemory, kScatteredPages); });

/// A device races with the processor by design, so ThreadSanitizer must not see it. Aligned words move whole.
[[gnu::no_sanitize_thread]] void copyAsDevice(volatile u8* target, const volatile u8* source, size_t size) {
  // The OR has a low bit set if either address or the size does, so one test covers all three. A
  // size of 6 forces the byte loop even between aligned addresses.
  const auto bits = reinterpret_cast<std::uintptr_t>(target) | reinterpret_cast<std::uintptr_t>(source) | size;
  if (bits % sizeof(u32) != 0) {
    for (size_t i = 0; i < size; ++i) target[i] = source[i];
    return;
  }
  using tWord [[gnu::may_alias]] = u32;
  for (size_t i = 0; i < size; i += sizeof(u32)) {
    *reinterpret_cast<volatile tWord*>(target + i) = *reinterpret_cast<const volatile tWord*>(source + i);
  }
}

u8* allocatePages(size_t size, u8 fill, const char* description) {
  requirePassiveLevel("allocation of pages");
  if (!mayAllocate(kPhysicalPages) || size == 0 || size > kLargestAllocation) return nullptr;
  // Whole pages, as aligned_alloc wants a multiple of the alignment and each frame stands for a
  // full page.
  const size_t bytes = pagesSpanned(0, size) * kPageSize;
  auto* memory = static_cast<u8*>(std::aligned_alloc(kPageSize, bytes));
  if (memory == nullptr) return nullptr;
  std::memset(memory, fill, bytes);
  trackResource(memory, description, bytes);
  return memory;
}

/// Giving up pages also ends their list's system mapping.
void releaseFrames(tMdl& list) {
  if (list.userMappings != 0) reportViolation("release of pages that a process has mapped");
  // Has to come before withdraw, which would otherwise find this list's own view still showing the
  // pages.
  if (list.flags & kMdlMappedToSystem) MmUnmapLockedPages(list.mappedSystemAddress, &list);
  physical().withdraw(framesOf(list));
  list.flags &= ~kMdlPagesLocked;
}

}  // namespace

void placePages(u64 address, tPageLayout layout) { physical().place(address, layout); }

bool readPhysical(u64 address, void* data, size_t size) {
  return physical().access(address, size, [&](u8* memory, size_t done, size_t count) {
    copyAsDevice(static_cast<u8*>(data) + done, memory, count);
  });
}

bool writePhysical(u64 address, const void* data, size_t size) {
  return physical().access(address, size, [&](u8* memory, size_t done, size_t count) {
    copyAsDevice(memory, static_cast<const u8*>(data) + done, count);
  });
}

}  // namespace hosted

using namespace hosted;

bool MmHasMemoryAbove4Gb() { return true; }

size_t MmSizeOfMdl(const void* address, size_t length) {
  return sizeof(tMdl) + pagesSpanned(reinterpret_cast<std::uintptr_t>(address), length) * sizeof(u64);
}

void MmBuildMdlForNonPagedPool(tMdl* list) {
  const auto frames = framesOf(*list);
  const auto known = physical().contiguousFrom(static_cast<u8*>(list->startAddress));
  // Only memory from MmAllocateContiguousMemory has frames on record. For anything else, or a list
  // that runs past its block, the list is left as it was.
  if (known.size() < frames.size()) return reportViolation("descriptor list built over memory that DMA cannot reach");
  std::copy_n(known.begin(), frames.size(), frames.begin());
  list->mappedSystemAddress = list->virtualAddress();
  list->flags |= kMdlSourceIsNonPagedPool;
}

void IoBuildPartialMdl(const tMdl* source, tMdl* target, void* address, u32 length) {
  const auto first = reinterpret_cast<std::uintptr_t>(address);
  const u64 offset = first - reinterpret_cast<std::uintptr_t>(source->virtualAddress());
  // An address before the source wraps to a huge offset and fails the first test. Comparing the
  // length with what remains, rather than adding it to the offset, avoids overflow.
  if (offset > source->byteCount || length > source->byteCount - offset) {
    return reportViolation("partial descriptor list beyond its source");
  }
  target->startAddress = reinterpret_cast<void*>(first - first % kPageSize);
  target->byteOffset = first % kPageSize;
  target->byteCount = length;
  target->userMappings = 0;
  // A mapping of the source covers its parts too, so the target takes over those flags and a
  // shifted address. With neither flag it starts unmapped.
  target->flags = kMdlPartial | (source->flags & (kMdlMappedToSystem | kMdlSourceIsNonPagedPool));
  target->mappedSystemAddress =
      target->flags != kMdlPartial ? static_cast<u8*>(source->mappedSystemAddress) + offset : nullptr;
  const auto frames = framesOf(*target);
  // Skips the source's frames before the part. With 4 KiB pages, a source at byte offset 0xF00 and
  // a part 0x200 further on give 0x1100, hence the second frame.
  std::copy_n(source->frames() + (source->byteOffset + offset) / kPageSize, frames.size(), frames.begin());
}

void* MmAllocateContiguousMemory(size_t size, u64 highestAddress) {
  u8* memory = allocatePages(size, kUninitialisedByte, kContiguous);
  if (memory == nullptr) return nullptr;
  std::vector<u64> frames(pagesSpanned(0, size));
  // Neighbouring frames whatever the layout in force; the record made next is what
  // MmBuildMdlForNonPagedPool looks up.
  physical().assign(memory, frames, highestAddress, true);
  physical().addContiguous(memory, std::move(frames));
  return memory;
}

void MmFreeContiguousMemory(void* memory) {
  if (!untrackResource(memory, kContiguous)) return;
  physical().removeContiguous(static_cast<u8*>(memory));
  std::free(memory);
}

tMdl* MmAllocatePagesForMdl(u64, u64 highestAddress, u64, size_t size) {
  const size_t listSize = MmSizeOfMdl(nullptr, size);
  auto* list = static_cast<tMdl*>(ExAllocatePoolWithTag(kNonPagedPoolNx, listSize, poolTag("Mdl ")));
  if (list == nullptr) return nullptr;
  u8* memory = allocatePages(size, 0, kPages);
  if (memory == nullptr) {
    ExFreePoolWithTag(list, 0);
    return nullptr;
  }
  *list = {.size = static_cast<u16>(listSize), .flags = kMdlPagesLocked, .byteCount = static_cast<u32>(size)};
  physical().assign(memory, framesOf(*list), highestAddress, false);
  return list;
}

// Frees the pages but not the list, which remains the caller's pool block. The pages are one host
// block, so the first frame leads to the pointer to free; it must be looked up before
// releaseFrames erases it.
void MmFreePagesFromMdl(tMdl* list) {
  u8* memory = physical().pageOf(list->frames()[0]);
  if (!untrackResource(memory, kPages)) return;
  releaseFrames(*list);
  std::free(memory);
}

void MmProbeAndLockPages(tMdl* list) {
  // The caller's memory stays where it is and only gains frame numbers. Locking the same memory
  // through two lists gives it two sets of frames.
  physical().assign(static_cast<u8*>(list->startAddress), framesOf(*list), kAnywhere, false);
  list->flags |= kMdlPagesLocked;
  trackResource(list, kLock, list->byteCount);
}

void MmUnlockPages(tMdl* list) {
  if (untrackResource(list, kLock)) releaseFrames(*list);
}

void* MmMapLockedPagesSpecifyCache(tMdl* list, tAccessMode mode, tCachingType, void*, bool, u32) {
  u8* page = physical().pageOf(list->frames()[0]);
  if (page == nullptr) reportViolation("mapping of pages that are not locked");
  if (page == nullptr || !mayAllocate(mode == kUserMode ? kUserMapping : kSystemMapping)) return nullptr;
  u8* address = page + list->byteOffset;
  if (mode == kUserMode) {
    requirePassiveLevel("mapping into a process");
    // A user mapping is only counted. It adds no view, so releaseFrames checks the count instead.
    trackResource(list, kUserView, list->byteCount);
    ++list->userMappings;
    return address;
  }
  if (list->flags & (kMdlMappedToSystem | kMdlSourceIsNonPagedPool)) reportViolation("second system mapping of a list");
  trackResource(list, kSystemView, list->byteCount);
  physical().addView(list, framesOf(*list));
  list->mappedSystemAddress = address;
  list->flags |= kMdlMappedToSystem | (list->flags & kMdlPartial ? kMdlPartialHasBeenMapped : 0);
  return address;
}

void MmUnmapLockedPages(void*, tMdl* list) {
  // All views of a list have the same address here, so the user views are taken to go first.
  if (list->userMappings != 0) {
    untrackResource(list, kUserView);
    --list->userMappings;
  } else if (untrackResource(list, kSystemView)) {
    physical().removeView(list);
    list->mappedSystemAddress = nullptr;
    list->flags &= ~(kMdlMappedToSystem | kMdlPartialHasBeenMapped);
  }
}
