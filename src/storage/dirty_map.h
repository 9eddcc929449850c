#pragma once

#include "frame/sequence.h"

namespace nQelPellam100 {

/// One bit for each byte of a store's copy, set while the byte differs from the part. Marking never allocates.
class tDirtyMap {
 public:
  /// All clean; false when there is no memory.
  bool allocate(u32 byteCount) {
    bits_.clear();
    return bits_.resize((size_t{byteCount} + 7) / 8);
  }

  bool isDirty(u32 offset) const { return (bits_[offset / 8] & maskOf(offset)) != 0; }
  void markDirty(u32 offset) { bits_[offset / 8] |= maskOf(offset); }

  // From `first` up to but not including `end`.
  bool anyDirty(u32 first, u32 end) const {
    while (first < end && !isDirty(first)) ++first;
    return first < end;
  }
  void markClean(u32 first, u32 end) {
    for (; first < end; ++first) bits_[first / 8] &= static_cast<u8>(~maskOf(first));
  }

 private:
  static u8 maskOf(u32 offset) { return static_cast<u8>(1 << offset % 8); }

  tSequence<u8> bits_;
};

}  // namespace nQelPellam100
