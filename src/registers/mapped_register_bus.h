#pragma once

#include "registers/register_bus.h"

namespace nQelPellam100 {

/// A window of mapped device memory, or of the ordinary memory that stands in for a simulated device. Its owner maps
/// and unmaps it. Accesses ignore the status and cannot fail; every store is followed by a full fence.
class tMappedRegisterBus final : public iRegisterBus {
 public:
  /// A bus whose construction leaves the status failed has no lock, and may only be destroyed.
  tMappedRegisterBus(void* base, u64 size, u32 statusRegisterOffset, tStatus2& status);
  tMappedRegisterBus(const tMappedRegisterBus&) = delete;
  tMappedRegisterBus& operator=(const tMappedRegisterBus&) = delete;
  ~tMappedRegisterBus() override;

  u8 read8Raw(u32 offset, tStatus2& status) override;
  u16 read16Raw(u32 offset, tStatus2& status) override;
  u32 read32Raw(u32 offset, tStatus2& status) override;
  u64 read64Raw(u32 offset, tStatus2& status) override;
  void write8Raw(u32 offset, u8 value, tStatus2& status) override;
  void write16Raw(u32 offset, u16 value, tStatus2& status) override;
  void write32Raw(u32 offset, u32 value, tStatus2& status) override;
  void write64Raw(u32 offset, u64 value, tStatus2& status) override;

  void runLocked(iLockedSequence& sequence, tStatus2* status) override;
  bool lock(tStatus2& status) override;
  void unlock(tStatus2& status) override;
  u32 readStatusRegisterRaw(tStatus2& status) override;

  u8* getMappedBase() const override { return base_; }
  /// For the owner only: some maps are larger than the window they are built on.
  u64 getSize() const { return size_; }

 private:
  struct tLockCell;

  u8* base_;
  u64 size_;
  u32 statusRegisterOffset_;
  tLockCell* lockCell_ = nullptr;
};

}  // namespace nQelPellam100
