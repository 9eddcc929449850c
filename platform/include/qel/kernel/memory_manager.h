#pragma once

#include <qel/types.h>

inline constexpr u32 kPageSize = 4096;

enum tMdlFlag : u16 {
  kMdlMappedToSystem = 0x01,
  kMdlPagesLocked = 0x02,
  kMdlSourceIsNonPagedPool = 0x04,
  kMdlPartial = 0x10,
  kMdlPartialHasBeenMapped = 0x20,
};

/// A memory descriptor list: this header, followed by the frame number of every page that the range touches.
struct tMdl {
  tMdl* next;
  u16 size;
  u16 flags;
  u64 userMappings;  // the kernel's; starts at 0
  void* mappedSystemAddress;
  void* startAddress;  // of the first page
  u32 byteCount;
  u32 byteOffset;  // within the first page

  u64* frames() { return reinterpret_cast<u64*>(this + 1); }
  const u64* frames() const { return reinterpret_cast<const u64*>(this + 1); }
  /// Names the first byte; it can be dereferenced only if the list was built over an existing buffer.
  void* virtualAddress() const {
    return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(startAddress) + byteOffset);
  }
};
static_assert(sizeof(tMdl) == 48);

constexpr u64 pagesSpanned(u64 address, u64 length) {
  return (address % kPageSize + length + kPageSize - 1) / kPageSize;
}

enum tAccessMode : u8 { kKernelMode = 0, kUserMode = 1 };
enum tCachingType : u32 { kNonCached = 0, kCached = 1 };

inline constexpr u32 kNormalPagePriority = 0x10;
inline constexpr u32 kMappingNoExecute = 0x40000000;

extern "C" {
bool MmHasMemoryAbove4Gb();

size_t MmSizeOfMdl(const void* address, size_t length);
void MmBuildMdlForNonPagedPool(tMdl* list);
void IoBuildPartialMdl(const tMdl* source, tMdl* target, void* address, u32 length);

/// Uninitialised, physically contiguous memory, or null.
void* MmAllocateContiguousMemory(size_t size, u64 highestAddress);
void MmFreeContiguousMemory(void* memory);

/// Zeroed pages, perhaps fewer than asked for, or null. The list is a pool block that outlives its pages.
tMdl* MmAllocatePagesForMdl(u64 lowestAddress, u64 highestAddress, u64 skipBytes, size_t size);
void MmFreePagesFromMdl(tMdl* list);

void MmProbeAndLockPages(tMdl* list);
void MmUnlockPages(tMdl* list);

/// Null on failure, in either mode.
void* MmMapLockedPagesSpecifyCache(tMdl* list, tAccessMode mode, tCachingType caching, void* requestedAddress,
                                   bool haltOnFailure, u32 priority);
void MmUnmapLockedPages(void* address, tMdl* list);

/// Null on failure. The mapping may be touched only through <qel/hrt/register_access.h>.
void* MmMapIoSpace(u64 physicalAddress, size_t length, tCachingType caching);
void MmUnmapIoSpace(void* address, size_t length);
}
