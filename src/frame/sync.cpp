/*
 * Opens the platform's synchronisation objects and forwards waits, locks and signals to them. The
 * lock and event classes differ mainly in the parameters they hand to the shared `open`. `acquire`
 * and `wait` go through `requireOpen`, which reports an object that is not open, while the guard
 * without a status, `signal` and `reset` test `isOpen` themselves.
 */
#include "frame/sync.h"

#include <utility>

namespace nQelPellam100 {

constexpr char kSource[] = "tSyncObject";

void tSyncObject::open(const tSyncParameters& parameters, tStatus2& status) {
  if (iSync* sync = syncOpen(parameters, &status.word())) sync_.reset(sync);
}

bool tSyncObject::requireOpen(tStatus2& status) const {
  if (!isOpen()) setTStatus2(status, kBadPointer, {kSource, __LINE__});
  return isOpen();
}

bool tLock::acquire(tStatus2& status) const {
  return requireOpen(status) && get()->acquire(kWaitForever, &status.word());
}

void tMutex::open(tStatus2& status) { tSyncObject::open({.type = tSyncParameters::kMutex}, status); }

void tSpinLock::open(tStatus2& status) { tSyncObject::open({.type = tSyncParameters::kSpinLock}, status); }

tLockGuard::tLockGuard(const tLock& lock)
    : lock_(lock.isOpen() && lock.get()->acquire(kWaitForever, nullptr) ? &lock : nullptr) {}

void tLockGuard::release() {
  // Clears `lock_` before releasing, so the destructor that follows an early release does nothing.
  if (lock_ != nullptr) std::exchange(lock_, nullptr)->release();
}

void tEvent::open(tStatus2& status) {
  tSyncObject::open({.type = tSyncParameters::kCompletionEvent, .mode = tSyncParameters::kInterruptSignalled}, status);
}

void tEvent::openForThread(tStatus2& status) { tSyncObject::open({.type = tSyncParameters::kEvent}, status); }

void tEvent::openUserEvent(const char* name, u64 handle, tStatus2& status) {
  tSyncObject::open(
      {.type = tSyncParameters::kEvent, .mode = tSyncParameters::kUserHandle, .name = name, .handle = handle}, status);
}

bool tEvent::wait(u32 milliseconds, tStatus2& status) const {
  return requireOpen(status) && get()->wait(milliseconds, &status.word());
}

void tEvent::signal() const {
  if (isOpen()) get()->signal(nullptr);
}

void tEvent::reset() const {
  if (isOpen()) get()->reset(nullptr);
}

}  // namespace nQelPellam100
