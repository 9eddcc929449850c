#pragma once

#include <qel/types.h>

// The made-up physical address space in which the module's DMA memory and the hardware model meet.
namespace hosted {

// A device's access. Touching an address that holds no allocated page is a violation and answers false.
bool readPhysical(u64 address, void* data, size_t size);
bool writePhysical(u64 address, const void* data, size_t size);

enum tPageLayout { kContiguousPages, kScatteredPages };

inline constexpr u64 kLowMemory = 0x0010'0000;
inline constexpr u64 kHighMemory = 0x1'0000'0000;

/// Pages come from this address upwards, as far as a request allows. The default is the most awkward for a driver:
/// scattered, and in high memory.
void placePages(u64 address, tPageLayout layout);

}  // namespace hosted
