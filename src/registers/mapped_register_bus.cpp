/*
 * Reads and writes registers by plain loads and stores at the window's base plus the offset, and
 * guards sequences with one spin lock per bus. The lock lives in its own pool block, which the
 * constructor allocates and the destructor frees. runLocked and the lock and unlock pair take this
 * same lock, so a sequence must not take it again from inside: a spin lock is not recursive.
 */
#include "registers/mapped_register_bus.h"

#include <qel/hrt/register_access.h>
#include <qel/kernel/locks.h>

#include <memory>

#include "frame/portable/pool.h"

namespace nQelPellam100 {
namespace {

constexpr tOrigin kLockCellOrigin = {"memory", 520};

}  // namespace

/// Touched at the dispatch level, and so kept in non-paged memory.
struct tMappedRegisterBus::tLockCell {
  // The level is stored only once the lock is held, so a waiting processor cannot overwrite the
  // holder's.
  void acquire() { savedLevel = KeAcquireSpinLockRaiseToDpc(&spinLock); }
  void release() { KeReleaseSpinLock(&spinLock, savedLevel); }

  tKSpinLock spinLock;
  tIrql savedLevel;
};

tMappedRegisterBus::tMappedRegisterBus(void* base, u64 size, u32 statusRegisterOffset, tStatus2& status)
    : base_(static_cast<u8*>(base)), size_(size), statusRegisterOffset_(statusRegisterOffset) {
  if (status.isFatal()) return;
  void* block = ExAllocatePoolWithTag(kNonPagedPoolNx, sizeof(tLockCell), kPortablePoolTag);
  if (!block) {
    setTStatus2(status, kOutOfMemory, kLockCellOrigin);
    return;
  }
  lockCell_ = std::construct_at(static_cast<tLockCell*>(block));
  KeInitializeSpinLock(&lockCell_->spinLock);
}

tMappedRegisterBus::~tMappedRegisterBus() {
  // Null when the constructor got a failed status or no memory.
  if (lockCell_) ExFreePoolWithTag(lockCell_, kPortablePoolTag);
}

u8 tMappedRegisterBus::read8Raw(u32 offset, tStatus2&) { return readRegister<u8>(base_ + offset); }
u16 tMappedRegisterBus::read16Raw(u32 offset, tStatus2&) { return readRegister<u16>(base_ + offset); }
u32 tMappedRegisterBus::read32Raw(u32 offset, tStatus2&) { return readRegister<u32>(base_ + offset); }
u64 tMappedRegisterBus::read64Raw(u32 offset, tStatus2&) { return readRegister<u64>(base_ + offset); }

void tMappedRegisterBus::write8Raw(u32 offset, u8 value, tStatus2&) { writeRegister<u8>(base_ + offset, value); }
void tMappedRegisterBus::write16Raw(u32 offset, u16 value, tStatus2&) { writeRegister<u16>(base_ + offset, value); }
void tMappedRegisterBus::write32Raw(u32 offset, u32 value, tStatus2&) { writeRegister<u32>(base_ + offset, value); }
void tMappedRegisterBus::write64Raw(u32 offset, u64 value, tStatus2&) { writeRegister<u64>(base_ + offset, value); }

void tMappedRegisterBus::runLocked(iLockedSequence& sequence, tStatus2* status) {
  if (status && status->isFatal()) return;
  lockCell_->acquire();
  sequence.run(status);
  // The lock is released even if the sequence leaves the status failed, which unlock would not do.
  lockCell_->release();
}

bool tMappedRegisterBus::lock(tStatus2& status) {
  if (status.isFatal()) return false;
  lockCell_->acquire();
  // True obliges the caller to unlock; until then it runs at dispatch level.
  return true;
}

void tMappedRegisterBus::unlock(tStatus2& status) {
  if (status.isNotFatal()) lockCell_->release();
}

u32 tMappedRegisterBus::readStatusRegisterRaw(tStatus2& status) { return read32Raw(statusRegisterOffset_, status); }

}  // namespace nQelPellam100
