#pragma once

#include "bus/device_register_layout.h"
#include "registers/mapped_register_bus.h"

namespace nQelPellam100 {

/// One block of registers: a window, and the map that is built on it.
template <class tMap>
struct tMappedBlock {
  /// Instance `instance` of an entry whose offsets count from `origin`.
  tMappedBlock(u8* origin, const tBlockEntry& entry, u32 instance, tStatus2& status)
      : window(origin + entry.offsetOf(instance), entry.size, entry.statusRegisterOffset, status),
        map(window, status) {}

  tMappedRegisterBus window;
  tMap map;
};

}  // namespace nQelPellam100
