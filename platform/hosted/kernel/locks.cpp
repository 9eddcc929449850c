/*
 * Builds spin locks, mutexes and fast mutexes on one atomic word that names the holder and counts
 * its acquisitions. A contended acquire blocks through the scheduler, and a release wakes blocked
 * threads to try again. The word itself allows nesting, so the kinds that must not nest check for
 * it first.
 */
#include <qel/kernel/locks.h>

#include <atomic>
#include <utility>

#include "platform/hosted/kernel/lock_word.h"
#include "platform/hosted/kernel/scheduler.h"
#include "platform/hosted/kernel/verifier.h"

namespace hosted {
namespace {

constexpr u32 kDepthBits = 12;
constexpr u64 kDepthMask = (1 << kDepthBits) - 1;

}  // namespace

bool tLockWord::isHeld() const { return std::atomic_ref(word_).load() != 0; }

bool tLockWord::isHeldByCaller() const {
  // Relaxed order is enough, as only the calling thread ever stores or clears its own identifier
  // here.
  return std::atomic_ref(word_).load(std::memory_order_relaxed) >> kDepthBits == currentThreadId();
}

bool tLockWord::acquire(tTime deadline) {
  const std::atomic_ref word(word_);
  if (isHeldByCaller()) {
    ++word;
    return true;
  }
  // Thread 5 stores 5 << 12 | 1 = 0x5001, and nesting makes it 0x5002. A failed exchange
  // overwrites free with the holder's word, so it must return to 0 before the next try.
  for (u64 free = 0; !word.compare_exchange_strong(free, currentThreadId() << kDepthBits | 1); free = 0) {
    if (!blockUntil([this] { return !isHeld(); }, deadline)) return false;
  }
  return true;
}

void tLockWord::release() {
  if (!isHeldByCaller()) return reportViolation("release of a lock that the thread does not hold");
  const std::atomic_ref word(word_);
  const u64 held = word.load();
  // The last release clears the identifier as well: 0x5002 becomes 0x5001, then 0.
  word = (held & kDepthMask) == 1 ? 0 : held - 1;
  wakeBlockedThreads();
}

}  // namespace hosted

using namespace hosted;

tIrql KeGetCurrentIrql() { return currentLevel(); }

void KeInitializeSpinLock(tKSpinLock* lock) { *lock = {}; }

tIrql KeAcquireSpinLockRaiseToDpc(tKSpinLock* lock) {
  tLockWord word(lock->opaque);
  if (currentLevel() > kDispatchLevel) reportViolation("spin lock acquired at the device's level");
  if (word.isHeldByCaller()) reportViolation("second acquisition of a spin lock by its holder");
  const tIrql previous = std::exchange(currentLevel(), kDispatchLevel);
  word.acquire();
  return previous;
}

void KeReleaseSpinLock(tKSpinLock* lock, tIrql previous) {
  // Released before the level drops, so the thread does not hold the lock at the lower level.
  tLockWord(lock->opaque).release();
  currentLevel() = previous;
}

void KeInitializeMutex(tKMutex* mutex, u32) { *mutex = {}; }

void KeWaitForMutexObject(tKMutex* mutex) {
  requirePassiveLevel("wait for a mutex");
  tLockWord(mutex->opaque[0]).acquire();
}

void KeReleaseMutex(tKMutex* mutex) { tLockWord(mutex->opaque[0]).release(); }

void ExInitializeFastMutex(tFastMutex* mutex) { *mutex = {}; }

void ExAcquireFastMutex(tFastMutex* mutex) {
  requirePassiveLevel("wait for a fast mutex");
  tLockWord word(mutex->opaque[0]);
  if (word.isHeldByCaller()) reportViolation("second acquisition of a fast mutex by its holder");
  word.acquire();
}

void ExReleaseFastMutex(tFastMutex* mutex) { tLockWord(mutex->opaque[0]).release(); }
