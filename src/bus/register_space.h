#pragma once

#include <qel/hrt/device.h>
#include <qel/hrt/mem_block.h>

#include "frame/status.h"

namespace nQelPellam100 {

/// A module's registers in kernel space: its mapped BAR, or zeroed memory that stands in for it when the device is
/// simulated. It holds the platform device for as long as it is mapped.
class tRegisterSpace {
 public:
  tRegisterSpace() = default;
  tRegisterSpace(const tRegisterSpace&) = delete;
  tRegisterSpace& operator=(const tRegisterSpace&) = delete;
  ~tRegisterSpace() { unmap(); }

  /// Either succeeds or leaves nothing behind, with kMemoryFull when nothing else told why.
  void map(iDevice& node, u32 length, bool simulated, tStatus2& status);
  void unmap();

  u8* getBase() const { return base_; }
  u32 getLength() const { return length_; }
  /// The BAR's physical address, or the address of the simulated registers.
  u64 getAddress() const { return address_; }
  iPlatformDevice* getPlatformDevice() const { return platformDevice_; }

 private:
  iDevice* node_ = nullptr;
  iPlatformDevice* platformDevice_ = nullptr;
  tMemBlockReferenceBase simulatedMemory_;
  bool simulated_ = false;
  u64 address_ = 0;
  u8* base_ = nullptr;
  u32 length_ = 0;
};

}  // namespace nQelPellam100
