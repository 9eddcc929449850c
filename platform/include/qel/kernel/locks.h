#pragma once

#include <qel/kernel/types.h>

/// The interrupt request level of a processor. Nothing may wait or sleep above the passive level.
using tIrql = u8;
inline constexpr tIrql kPassiveLevel = 0;
inline constexpr tIrql kDispatchLevel = 2;
inline constexpr tIrql kDeviceLevel = 5;

// The caller provides the storage of a lock and the kernel owns its contents. None needs to be destroyed.

/// All zero is a released lock.
struct tKSpinLock {
  u64 opaque;
};

/// Its holder may acquire it again.
struct tKMutex {
  u64 opaque[7];
};

/// Its holder must not acquire it again.
struct tFastMutex {
  u64 opaque[7];
};

extern "C" {
tIrql KeGetCurrentIrql();

void KeInitializeSpinLock(tKSpinLock* lock);
/// Answers the level to hand to the release.
tIrql KeAcquireSpinLockRaiseToDpc(tKSpinLock* lock);
void KeReleaseSpinLock(tKSpinLock* lock, tIrql previous);

void KeInitializeMutex(tKMutex* mutex, u32 level);
/// Waits without a time-out.
void KeWaitForMutexObject(tKMutex* mutex);
void KeReleaseMutex(tKMutex* mutex);

void ExInitializeFastMutex(tFastMutex* mutex);
void ExAcquireFastMutex(tFastMutex* mutex);
void ExReleaseFastMutex(tFastMutex* mutex);
}
