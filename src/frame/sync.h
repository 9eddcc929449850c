#pragma once

#include <qel/hrt/sync.h>

#include <memory>

#include "frame/status.h"

namespace nQelPellam100 {

/// Owns one of the platform layer's synchronisation objects. One that is not open reports kBadPointer when used.
class tSyncObject {
 public:
  bool isOpen() const { return sync_ != nullptr; }
  iSync* get() const { return sync_.get(); }
  void close() { sync_.reset(); }

 protected:
  /// Replaces what was open, unless this fails.
  void open(const tSyncParameters& parameters, tStatus2& status);
  bool requireOpen(tStatus2& status) const;

 private:
  struct tClose {
    void operator()(iSync* sync) const { syncClose(sync, nullptr); }
  };

  std::unique_ptr<iSync, tClose> sync_;
};

class tLock : public tSyncObject {
 public:
  /// Waits without a limit. False, with the lock not taken, when the status holds an error before or after.
  [[nodiscard]] bool acquire(tStatus2& status) const;
  void release() const { get()->release(nullptr); }
};

/// For the passive level. Its holder may acquire it again.
class tMutex : public tLock {
 public:
  tMutex() = default;
  explicit tMutex(tStatus2& status) { open(status); }
  void open(tStatus2& status);
};

/// Usable on the interrupt path. Its holder must neither wait nor acquire it again.
class tSpinLock : public tLock {
 public:
  tSpinLock() = default;
  explicit tSpinLock(tStatus2& status) { open(status); }
  void open(tStatus2& status);
};

/// Holds a lock for a scope if `tLock::acquire` succeeds: `tLockGuard guard(lock_, status); if (!guard) return;`
class [[nodiscard]] tLockGuard {
 public:
  tLockGuard(const tLock& lock, tStatus2& status) : lock_(lock.acquire(status) ? &lock : nullptr) {}
  /// For those who have no status, or must lock whatever theirs holds.
  explicit tLockGuard(const tLock& lock);
  tLockGuard(const tLockGuard&) = delete;
  tLockGuard& operator=(const tLockGuard&) = delete;
  ~tLockGuard() { release(); }

  explicit operator bool() const { return lock_ != nullptr; }
  /// Lets go before the scope ends.
  void release();

 private:
  const tLock* lock_;
};

/// Starts clear, wakes all waiters and stays set until reset.
class tEvent : public tSyncObject {
 public:
  tEvent() = default;
  explicit tEvent(tStatus2& status) { open(status); }

  /// An event by which the interrupt path reports a completion.
  void open(tStatus2& status);
  /// An event that wakes a thread.
  void openForThread(tStatus2& status);
  /// The event that a process has created.
  void openUserEvent(const char* name, u64 handle, tStatus2& status);

  /// True when signalled. Running out of time sets no status; under an error there is no wait.
  bool wait(u32 milliseconds, tStatus2& status) const;
  // At any level; nothing happens when the event is not open.
  void signal() const;
  void reset() const;
};

}  // namespace nQelPellam100
