#pragma once

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// The bridge chip's DMA geometry register: three sizes, each as its log2.
struct tDMAGeometry {
  static constexpr u32 kRegister = 0x0C;

  u32 word;

  u32 channelCount() const { return 1u << (word >> 20 & 0xF); }
  u32 channelSize() const { return 1u << (word >> 16 & 0xF); }
  u32 transferSize() const { return 1u << (word >> 12 & 0xF); }
};

}  // namespace nQelPellam100
