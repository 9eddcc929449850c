#pragma once

#include <qel/types.h>

inline constexpr u32 kContainerAllocation = 0;
inline constexpr u32 kObjectAllocation = 4;

/// A block aligned for any ordinary type, or null and kMemoryFull in the optional status word.
void* _memNewUsingCRT(size_t size, u32 flags, i32* status);

/// Null is accepted.
void _memDelete(void* block);
