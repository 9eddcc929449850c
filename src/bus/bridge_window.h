#pragma once

#include <qel/hrt/register_access.h>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// The bridge chip's own registers, at the start of the BAR. It does not own the mapping.
class tBridgeWindow {
 public:
  tBridgeWindow() = default;
  tBridgeWindow(void* base, u64 size) : base_(static_cast<u8*>(base)), size_(size) {}

  u8* base() const { return base_; }
  u64 size() const { return size_; }

  u32 read32(u32 offset) const { return readRegister<u32>(base_ + offset); }
  u64 read64(u32 offset) const { return readRegister<u64>(base_ + offset); }
  void write32(u32 offset, u32 value) const { writeRegister<u32>(base_ + offset, value); }
  void write64(u32 offset, u64 value) const { writeRegister<u64>(base_ + offset, value); }

 private:
  u8* base_ = nullptr;
  u64 size_ = 0;
};

}  // namespace nQelPellam100
