#pragma once

#include <qel/kernel/locks.h>

#include "frame/status_record.h"

namespace nQelPellam100 {

/// Owns a kernel mutex in non-paged pool. Its holder may lock it again.
class tKernelMutex {
 public:
  tKernelMutex() = default;
  tKernelMutex(const tKernelMutex&) = delete;
  tKernelMutex& operator=(const tKernelMutex&) = delete;
  ~tKernelMutex();

  bool exists() const { return mutex_ != nullptr; }
  void lock() { KeWaitForMutexObject(mutex_); }
  void unlock() { KeReleaseMutex(mutex_); }

 private:
  friend void createMutex(tKernelMutex& mutex, tStatus& status);

  tKMutex* mutex_ = nullptr;
};

/// The mutex must not exist yet, and does not afterwards when the status holds an error.
void createMutex(tKernelMutex& mutex, tStatus& status);

/// A kernel spin lock, with the level from which its holder came.
class tKernelSpinLock {
 public:
  tKernelSpinLock() { KeInitializeSpinLock(&lock_); }
  tKernelSpinLock(const tKernelSpinLock&) = delete;
  tKernelSpinLock& operator=(const tKernelSpinLock&) = delete;

  void lock() { previous_ = KeAcquireSpinLockRaiseToDpc(&lock_); }
  void unlock() { KeReleaseSpinLock(&lock_, previous_); }

 private:
  tKSpinLock lock_;
  tIrql previous_ = kPassiveLevel;
};

/// Holds either of them for a scope.
template <class tLockable>
class [[nodiscard]] tKernelLockGuard {
 public:
  explicit tKernelLockGuard(tLockable& lock) : lock_(lock) { lock_.lock(); }
  tKernelLockGuard(const tKernelLockGuard&) = delete;
  tKernelLockGuard& operator=(const tKernelLockGuard&) = delete;
  ~tKernelLockGuard() { lock_.unlock(); }

 private:
  tLockable& lock_;
};

}  // namespace nQelPellam100
