#include "frame/kernel_locks.h"

#include <qel/kernel/pool.h>

namespace nQelPellam100 {
namespace {

constexpr u32 kMutexTag = poolTag("lorq");

}  // namespace

tKernelMutex::~tKernelMutex() {
  if (exists()) ExFreePoolWithTag(mutex_, kMutexTag);
}

void createMutex(tKernelMutex& mutex, tStatus& status) {
  if (status.isFatal()) return;
  mutex.mutex_ = static_cast<tKMutex*>(ExAllocatePoolWithTag(kNonPagedPoolNx, sizeof(tKMutex), kMutexTag));
  if (!mutex.exists()) {
    status.set(kOutOfMemory, {"synchronization", 532});
    return;
  }
  KeInitializeMutex(mutex.mutex_, 0);
}

}  // namespace nQelPellam100
