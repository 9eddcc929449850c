#pragma once

#include <qel/types.h>

enum tPoolType : u32 { kPagedPool = 1, kNonPagedPoolNx = 512 };

/// The tag that reads as these four characters in a memory dump.
constexpr u32 poolTag(const char (&text)[5]) {
  return u32(text[0]) | u32(text[1]) << 8 | u32(text[2]) << 16 | u32(text[3]) << 24;
}

extern "C" {
/// An uninitialised block, or null.
void* ExAllocatePoolWithTag(tPoolType type, size_t size, u32 tag);

/// The block must not be null. Tag 0 frees a block of any tag.
void ExFreePoolWithTag(void* block, u32 tag);
}
