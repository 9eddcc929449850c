#pragma once

#include "model/core/device.h"

namespace model {

// What the bridge chip says about itself, and its plain registers. Tests change the members to model another chip.
class tBridgeIdentity : public tDevice {
 public:
  explicit tBridgeIdentity(tBoard& board);

  u32 dmaChannelCount() const { return bit(field(dmaGeometry, 23, 20)); }
  u32 dmaChannelSize() const { return bit(field(dmaGeometry, 19, 16)); }

  u32 signature = 0xC0107AD0;
  // Three log2 values: 8 channels, 256 bytes of registers each, list chunks of 512 bytes.
  u32 dmaGeometry = 0x50389030;
  u32 firstDMAChannel = 0x2000;
  u32 windowSizeLog2 = 16;
  u32 dmaControl = 0;
  u32 scratch = 0;
};

}  // namespace model
