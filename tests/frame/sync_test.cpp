#include "frame/sync.h"

#include <qel/kernel/locks.h>

#include "platform/hosted/hrt/sync.h"
#include "tests/support/platform_fixture.h"

using namespace nQelPellam100;

namespace {

using Sync = tPlatformFixture;

TEST_F(Sync, GuardReleasesExactlyWhatItTook) {
  tStatus2 status;
  const tSpinLock lock(status);
  {
    const tLockGuard guard(lock, status);
    EXPECT_EQ(KeGetCurrentIrql(), kDispatchLevel);
    setTStatus2(status, kBadState);
  }
  EXPECT_EQ(KeGetCurrentIrql(), kPassiveLevel);
  EXPECT_FALSE(tLockGuard(lock, status));
  EXPECT_TRUE(tLockGuard(lock));

  releaseStatus2(status);
  hosted::failAcquisition(1, kSystemFault);
  EXPECT_FALSE(tLockGuard(lock, status));
  EXPECT_EQ(status.getCode(), kSystemFault);
}

TEST_F(Sync, AnObjectThatFailedToOpenRefusesToBeUsed) {
  tStatus2 opening;
  hosted::failAllocation(1);
  const tMutex mutex(opening);
  const tEvent event(opening);
  EXPECT_EQ(opening.getCode(), kMemoryFull);

  tStatus2 locking;
  tStatus2 waiting;
  event.signal();
  EXPECT_FALSE(tLockGuard(mutex, locking));
  EXPECT_FALSE(event.wait(kWaitForever, waiting));
  EXPECT_EQ(locking.getCode(), kBadPointer);
  EXPECT_EQ(waiting.getCode(), kBadPointer);
}

}  // namespace
