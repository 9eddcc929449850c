#pragma once

#include <optional>

#include "frame/sequence.h"

namespace nQelPellam100 {

/// The stretch of the bridge's register space from which memory windows are cut, in blocks. Offsets count from the
/// start of the BAR. No window reaches the last block.
class tWindowSpace {
 public:
  static constexpr u32 kBlockSizeLog2 = 8;
  static constexpr u32 kBlockSize = 1u << kBlockSizeLog2;

  /// The space ends where the timing controller's registers begin; it is empty if they leave no room.
  void initialize(u32 controllerOffset, tStatus2& status);

  /// The first free place, aligned to a block only.
  std::optional<u32> find(u64 size) const;
  bool contains(u32 offset, u64 size) const;

  // For a window that the space contains.
  void take(u32 offset, u64 size);
  /// Stops, and answers false, at a block that is free already.
  bool giveBack(u32 offset, u64 size);

 private:
  std::span<bool> blocksOf(u32 offset, u64 size);

  tSequence<bool> used_;
};

}  // namespace nQelPellam100
