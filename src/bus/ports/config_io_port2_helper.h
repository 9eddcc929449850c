#pragma once

#include "bus/bridge_window.h"
#include "frame/kernel_locks.h"

namespace nQelPellam100 {

/// Programs the device behind the bridge chip's configuration I/O port 2, register by register. Each transfer holds
/// this helper's mutex; two helpers over one bridge do not exclude each other.
class tConfigIOPort2Helper {
 public:
  tConfigIOPort2Helper(const tBridgeWindow& bridge, tStatus2& status);

  /// -1 when the status holds an error, before or after.
  i32 readRegister(u32 deviceRegister, tStatus2& status);

  /// Waits up to a second for the masked bits to match. Register 0 with bit 0 of `expected` clear is instead awaited
  /// to show bits 7:4, and gives kBadState if it does not.
  void waitForRegister(u32 deviceRegister, u32 expected, u32 mask, tStatus2& status);

  /// Comes before an FPGA image is written.
  void prepare(tStatus2& status);
  /// Comes after it.
  void configure(tStatus2& status);

 private:
  void writeRegister(u32 deviceRegister, u32 value, tStatus2& status);

  const tBridgeWindow& bridge_;
  tKernelMutex mutex_;
};

}  // namespace nQelPellam100
