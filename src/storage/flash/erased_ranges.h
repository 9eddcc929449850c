#pragma once

#include "frame/sequence.h"

namespace nQelPellam100 {

/// The parts of a flash that are known to be erased. Ranges that overlap are joined; ranges that only touch are not.
/// Where memory runs out (kMemoryFull) it forgets, which costs an erase and is safe.
class tErasedRanges {
 public:
  /// From `start` up to but not including `end`.
  struct tRange {
    u32 start;
    u32 end;
  };

  /// Whether one recorded range holds all of it.
  bool contains(tRange range) const;
  void addErased(tRange range, tStatus2& status);
  void removeErased(tRange range, tStatus2& status);

 private:
  /// Drops the ranges that overlap this one, and answers it grown by them.
  tRange takeOverlapping(tRange range);
  void record(tRange range, tStatus2& status);

  tSequence<tRange> ranges_;
};

}  // namespace nQelPellam100
