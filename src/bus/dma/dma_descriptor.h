#pragma once

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Where a DMA channel starts: the first chunk of a scatter-gather list.
struct tDMADescriptor {
  u64 address = 0;
  u32 bytesInUse = 0;
};

}  // namespace nQelPellam100
