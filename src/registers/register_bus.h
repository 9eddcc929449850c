#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// A register sequence to be run under a window's lock.
class iLockedSequence {
 public:
  virtual ~iLockedSequence() = default;
  virtual void run(tStatus2* status) = 0;
};

/// A window of device registers. Offsets are in bytes and are not checked; each access happens exactly as written.
class iRegisterBus {
 public:
  virtual ~iRegisterBus() = default;

  virtual u8 read8(u32 offset, tStatus2& status) { return read8Raw(offset, status); }
  virtual u8 read8Raw(u32 offset, tStatus2& status) = 0;
  virtual u16 read16(u32 offset, tStatus2& status) { return read16Raw(offset, status); }
  virtual u16 read16Raw(u32 offset, tStatus2& status) = 0;
  virtual u32 read32(u32 offset, tStatus2& status) { return read32Raw(offset, status); }
  virtual u32 read32Raw(u32 offset, tStatus2& status) = 0;
  virtual u64 read64(u32 offset, tStatus2& status) { return read64Raw(offset, status); }
  virtual u64 read64Raw(u32 offset, tStatus2& status) = 0;

  virtual void write8(u32 offset, u8 value, tStatus2& status) { write8Raw(offset, value, status); }
  virtual void write8Raw(u32 offset, u8 value, tStatus2& status) = 0;
  virtual void write16(u32 offset, u16 value, tStatus2& status) { write16Raw(offset, value, status); }
  virtual void write16Raw(u32 offset, u16 value, tStatus2& status) = 0;
  virtual void write32(u32 offset, u32 value, tStatus2& status) { write32Raw(offset, value, status); }
  virtual void write32Raw(u32 offset, u32 value, tStatus2& status) = 0;
  virtual void write64(u32 offset, u64 value, tStatus2& status) { write64Raw(offset, value, status); }
  virtual void write64Raw(u32 offset, u64 value, tStatus2& status) = 0;

  /// Runs the sequence under the lock unless the status, which may be absent, holds an error.
  virtual void runLocked(iLockedSequence& sequence, tStatus2* status) = 0;

  /// The spin lock for sequences that an interrupt path runs too. Neither call acts under a failed status, so
  /// release with a fresh one, or use tBusLock.
  virtual bool lock(tStatus2& status) = 0;
  virtual void unlock(tStatus2& status) = 0;

  /// Reading the window's status register makes earlier writes reach the device.
  virtual u32 readStatusRegister(tStatus2& status) { return readStatusRegisterRaw(status); }
  virtual u32 readStatusRegisterRaw(tStatus2& status) = 0;

  /// The window's address if it is plain mapped memory, which register maps then access without a virtual call.
  virtual u8* getMappedBase() const { return nullptr; }
};

/// Holds a window's lock for a scope, whatever becomes of the status. Takes nothing under a failed status.
class tBusLock {
 public:
  tBusLock(iRegisterBus& bus, tStatus2& status) : bus_(bus), held_(bus.lock(status)) {}
  tBusLock(const tBusLock&) = delete;
  tBusLock& operator=(const tBusLock&) = delete;
  ~tBusLock() {
    tStatus2 fresh;
    if (held_) bus_.unlock(fresh);
  }

  bool isHeld() const { return held_; }

 private:
  iRegisterBus& bus_;
  bool held_;
};

}  // namespace nQelPellam100
