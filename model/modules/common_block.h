#pragma once

#include "model/core/device.h"

namespace model {

struct tModuleIdentity {
  u32 identification;  // the product identifier above the model number
  u32 version;
};

// The block at the start of every module FPGA. The image is compatible with the driver until a test changes it.
class tCommonBlock : public tDevice {
 public:
  tCommonBlock(tBoard& board, u32 base, tModuleIdentity identity)
      : tDevice(board, base),
        identification(identity.identification),
        version(identity.version),
        oldestCompatibleVersion(identity.version) {
    readable(0x00, identification);
    readable(0x04, version);
    readable(0x08, oldestCompatibleVersion);
    storage(0x0C, scratch);
  }

  u32 identification;
  u32 version;
  u32 oldestCompatibleVersion;
  u32 scratch = 0;
};

}  // namespace model
