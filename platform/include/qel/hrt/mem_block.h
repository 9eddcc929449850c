#pragma once

#include <qel/types.h>

/// Refers to a zeroed, page-locked block. Its owner frees it.
class tMemBlockReferenceBase {
 public:
  tMemBlockReferenceBase() = default;
  tMemBlockReferenceBase(const tMemBlockReferenceBase&) = delete;
  tMemBlockReferenceBase& operator=(const tMemBlockReferenceBase&) = delete;

  /// Does nothing under an error; kMemoryFull on failure. The alignment is at most 16.
  void allocate(size_t size, i32* status, u32 flags, u32 alignment);
  /// Harmless without a block.
  void free();

  // Null without a block or under an error.
  void* getPointer(i32* status) const;
  void* getPageLockedPointer(i32* status) const;

 private:
  void* block_ = nullptr;
};
