/*
 * Checks threads, events and locks on a platform whose clock is simulated. Time moves when a test
 * advances it or when a calling thread has to wait, but not because a background thread waits. The
 * tests therefore bring their threads to a known point, signal or advance, and compare counts and
 * clock readings exactly. The fixture provides one event for them to meet on.
 */
#include <qel/hrt/time.h>
#include <qel/kernel/locks.h>
#include <qel/status/codes.h>

#include <atomic>

#include "platform/hosted/hrt/sync.h"
#include "platform/hosted/hrt/thread.h"
#include "platform/hosted/hrt/time.h"
#include "platform/hosted/kernel/hardware.h"
#include "tests/support/platform_fixture.h"

using namespace std::chrono_literals;

namespace {

struct ThreadedPlatform : tPlatformFixture {
  ~ThreadedPlatform() override { syncClose(event, nullptr); }

  iSync* event = syncOpen({.type = tSyncParameters::kEvent}, nullptr);
};

TEST_F(ThreadedPlatform, ABackgroundThreadNeverMovesTheClockByItself) {
  struct tTicker : iThread {
    i32 run() override {
      EXPECT_EQ(hosted::currentContext(), hosted::tContext::kBackground);
      while (!stop->wait(100, nullptr)) ++ticks;
      return 0;
    }
    iSync* stop;
    std::atomic<u32> ticks = 0;
  } ticker;
  ticker.stop = event;
  iThreadController* controller = tThreadControllerFactory::create({.thread = &ticker}, nullptr);

  hosted::settle();
  // Real time passes here to give the ticker a chance to move the clock wrongly.
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(hosted::now(), 0s);
  // Ten waits of 100ms fit into 1050ms, and the extra 50 leave the eleventh unfinished, so the
  // count does not hang on a tick at the very end.
  hosted::advance(1050ms);
  EXPECT_EQ(ticker.ticks, 10u);

  // The signal ends the thread's loop, and the controller may be destroyed only after its run has
  // finished.
  event->signal(nullptr);
  controller->wait(nullptr);
  tThreadControllerFactory::destroy(controller, nullptr);
  EXPECT_EQ(hosted::now(), 1050ms);
}

TEST_F(ThreadedPlatform, NoWaitExpiresWhileAnotherThreadIsStillRunning) {
  // It runs outside the platform, as one would that the machine kept waiting for a processor, until the wait has
  // twice looked for threads that block there. Had the first look passed it over, the wait would have ended then.
  hosted::tThread slow([&] {
    while (hosted::absenceChecks() < 2) std::this_thread::yield();
    event->signal(nullptr);
  });
  EXPECT_TRUE(event->wait(1, nullptr));
  EXPECT_TRUE(event->wait(0, nullptr)) << "it stays set";
}

TEST_F(ThreadedPlatform, ASignalReleasesAllWaitersEvenIfAResetFollows) {
  const auto wait = [&] { EXPECT_TRUE(event->wait(1000, nullptr)); };
  hosted::tThread first(wait);
  hosted::tThread second(wait);
  // Both threads must be waiting before the signal; one that came after the reset would find the
  // event clear and run into its limit.
  hosted::settle();
  event->signal(nullptr);
  event->reset(nullptr);
}

TEST_F(ThreadedPlatform, TimePassesWhileAThreadIsBlockedOutsideThePlatform) {
  // A plain thread is joined here, so this thread is blocked where the platform cannot see it, and
  // the sleep must still end.
  std::thread([] { tThreadUtility::sleep(1500, nullptr); }).join();
  // The fraction counts in units of 2^-64 second, so 1 << 63 is the half in 1.5 seconds.
  EXPECT_EQ(tZUDSysInfo::getTime(nullptr), (tAbsoluteTime{u64{1} << 63, hosted::kEpochSeconds + 1}));
}

TEST_F(ThreadedPlatform, LocksExclude) {
  for (const auto type : {tSyncParameters::kMutex, tSyncParameters::kSpinLock}) {
    iSync* lock = syncOpen({.type = type}, nullptr);
    u32 count = 0;
    std::vector<hosted::tThread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([&] {
        for (int round = 0; round < 200; ++round) {
          lock->acquire(kWaitForever, nullptr);
          const u32 seen = count;
          // Pausing between the read and the write gives another thread time to slip in. If the
          // lock let it, an update would be lost and the count would fall short of 4 * 200.
          tThreadUtility::relax();
          count = seen + 1;
          lock->release(nullptr);
        }
      });
    }
    threads.clear();
    EXPECT_EQ(count, 800u);
    syncClose(lock, nullptr);
  }
}

TEST_F(ThreadedPlatform, AProcessWakesOnTheEventOpenedByItsHandle) {
  hosted::tUserEvent user;
  tSyncParameters parameters = {.type = tSyncParameters::kEvent, .mode = tSyncParameters::kUserHandle};
  i32 status = 0;
  // The mode asks for a handle that has not been filled in yet, so opening fails with null and a
  // negative status.
  EXPECT_EQ(syncOpen(parameters, &status), nullptr);
  EXPECT_LT(status, 0);

  parameters.handle = user.handle();
  iSync* opened = syncOpen(parameters, nullptr);
  hosted::tThread process([&] { EXPECT_TRUE(user.wait(kWaitForever)); });
  opened->signal(nullptr);
  syncClose(opened, nullptr);
}

}  // namespace
