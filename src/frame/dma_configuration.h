#pragma once

#include "frame/memory_block.h"

namespace nQelPellam100 {

/// How the users of a device's DMA get memory that the device can address.
class tDMAConfiguration {
 public:
  enum class tAddressing : u32 { kNotSet = 0, k32Bit = 1, k64Bit = 2 };

  struct tDeviceRecord {
    u32 maximumSegment;
  };

  explicit tDMAConfiguration(tAddressing addressing = tAddressing::kNotSet, const tDeviceRecord* device = nullptr)
      : addressing_(addressing), device_(device) {}
  virtual ~tDMAConfiguration() = default;

  /// The flags are tMemoryFlag values.
  virtual void allocate(tMemoryBlock& block, u64 length, u32 flags, u32 alignment, tStatus& status);
  virtual void release(tMemoryBlock& block);

  tAddressing getAddressing() const { return addressing_; }
  void setAddressing(tAddressing addressing) { addressing_ = addressing; }

 private:
  tAddressing addressing_;
  const tDeviceRecord* device_;
};

}  // namespace nQelPellam100
