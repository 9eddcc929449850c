#pragma once

#include "frame/owned.h"
#include "registers/by_id/block_map.h"

namespace nQelPellam100 {

/// A block of a top map, with the name that follows the top map's own when it is published.
struct tMapInstance {
  const char* name;
  tBlockMap* map;
};

/// The map of a whole FPGA. It has no registers, so it refuses every identifier, and it passes the whole-map
/// operations on to its blocks.
class tTopMap : public tBlockMap {
 public:
  void flushAll(bool force, tStatus2& status) final;
  void refreshAll(tStatus2& status) final;
  void markAllDirty() final;
  void relocate() final;

  /// In declaration order. Empty after a failed construction, when the map is good only for destruction.
  std::span<const tMapInstance> getInstances() const { return instances_; }

 protected:
  tTopMap(const tBlockTable& table, iRegisterBus& bus) : tBlockMap(table, bus, {}) {}

  /// Creates a group of blocks that lie `stride` bytes apart, as far as the status and the memory allow.
  template <class tBlock, size_t kCount>
  void allocate(std::array<tOwned<tBlock>, kCount>& group, u32 base, u32 stride, u32 size, u32 line, tStatus2& status) {
    for (u32 number = 0; number < kCount && status.isNotFatal(); ++number) {
      group[number] = tryMake<tBlock>(getBus(), base + number * stride, size);
      if (!group[number]) setTStatus2(status, kOutOfMemory, {getTable().source, line});
    }
  }

  void adoptInstances(std::span<const tMapInstance> instances) { instances_ = instances; }

 private:
  std::span<const tMapInstance> instances_;
};

}  // namespace nQelPellam100
