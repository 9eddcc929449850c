#include "frame/kernel_locks.h"
#include "frame/polling.h"
#include "platform/hosted/hrt/thread.h"
#include "platform/hosted/hrt/time.h"
#include "tests/support/platform_fixture.h"

using namespace nQelPellam100;
using namespace std::chrono_literals;
using namespace testing;

namespace {

using Timer = tPlatformFixture;

struct Polling : tPlatformFixture {
  tStatus2 status;
  u32 reads = 0;
};

TEST_F(Timer, DeadlineAllowsForTheCounterStep) {
  const struct {
    tTimerTimeUnit unit;
    u64 step;
    tDuration timeout;
    u64 deadline;
  } cases[] = {
      {kMicroseconds, 1, 1_ms, 1001},
      {kMilliseconds, 2, 3000_us, 5},
      {kMilliseconds, 2, 4000_us, 8},
      {kMilliseconds, 2, 4_ms, 6},
      {kMilliseconds, 2, {~u64{0}, kMilliseconds}, ~u64{0}},
  };
  for (const auto& c : cases) {
    hosted::timebaseSettings() = {c.unit, c.step};
    EXPECT_EQ(tPreciseTimer(c.timeout, false).getDeadline().value, c.deadline);
  }
}

TEST_F(Timer, MeasuresOnlyOnceStarted) {
  i32 status = 0;
  tPreciseTimer timer(10_ms, false);
  hosted::advance(1s);
  EXPECT_EQ(timer.getElapsedTime(kNanoseconds, &status), 0u);
  EXPECT_FALSE(timer.isExpired(&status));

  timer.start(&status);
  hosted::advance(4ms);
  EXPECT_EQ(timer.getElapsedTime(kMicroseconds, &status), 4000u);
  EXPECT_EQ(timer.getRemainingTime(kMilliseconds, &status), 6u);
  EXPECT_TRUE(timer.waitUntilExpired(&status));
  EXPECT_EQ(timer.getElapsedTime(kMilliseconds, &status), 10u);
  EXPECT_EQ(timer.getRemainingTime(kMilliseconds, &status), 0u);
  EXPECT_EQ(status, 0);

  hosted::timebaseSettings().counterOffset = -500'000'000;
  EXPECT_EQ(timer.getElapsedTime(kNanoseconds, &status), 0u);
  EXPECT_EQ(status, kSystemFaultWarning);
}

TEST_F(Timer, RefusesWhatItsStateOrTheLevelForbids) {
  std::vector<i32> codes(5);
  tPreciseTimer timer(1_ms, false);
  timer.waitUntilExpired(&codes[0]);
  timer.start();
  timer.start(&codes[1]);
  timer.setTimeout(1_s, &codes[2]);
  tKernelSpinLock lock;
  const tKernelLockGuard guard(lock);
  EXPECT_FALSE(timer.waitUntilExpired(&codes[3]));
  EXPECT_TRUE(timer.waitUntilExpired<tTimerTimeWasterSpin>(&codes[4]));
  EXPECT_THAT(codes, ElementsAre(kNotStarted, kBadMode, kBadMode, kBadMode, kSuccess));
}

TEST_F(Polling, ReadsOnceWhenTheStateIsThereAndNeverUnderAnError) {
  EXPECT_TRUE(pollUntil({.limit = 1_s}, status, [&] { return ++reads; }));
  setTStatus2(status, kBadState);
  EXPECT_FALSE(pollUntil({.limit = 1_s}, status, [&] { return ++reads; }));
  EXPECT_EQ(reads, 1u);
}

TEST_F(Polling, ALongTimeOutIsCheapAndLeavesLaterPollsExact) {
  setTStatus2(status, kEndOfBufferWarning);
  EXPECT_FALSE(pollUntil({.limit = 45_s, .pause = kYield, .onTimeout = -224609}, status, [&] {
    ++reads;
    return false;
  }));
  // Cheap in rounds, whatever a round costs the machine: a poll that paced itself through the time-out would take
  // tens of thousands.
  EXPECT_LT(reads, 2500u);
  EXPECT_EQ(hosted::yields(), reads - 1);
  EXPECT_EQ(hosted::sleeps(), 0u);
  EXPECT_THAT(hosted::now(), AllOf(Ge(45s), Lt(46s)));
  EXPECT_EQ(status.getCode(), -224609);
  EXPECT_STREQ(status.getFile(), "tHardwarePollingTimer");
  EXPECT_EQ(status.getLine(), 62u);

  releaseStatus2(status);
  const hosted::tTime ready = hosted::now() + 480us;
  EXPECT_TRUE(pollUntil({.limit = 500_us}, status, [&] { return hosted::now() >= ready; }));
}

TEST_F(Polling, VerdictOnAStateThatArrivesLate) {
  const struct {
    tVerdict verdict;
    u32 arrivesAtRead;
    i32 code;
  } cases[] = {
      {tVerdict::kClock, 1, kHardwareTimeout},    {tVerdict::kLastRead, 1, kSuccess},
      {tVerdict::kLastRead, 2, kHardwareTimeout}, {tVerdict::kRecheck, 2, kSuccess},
      {tVerdict::kRecheck, 3, kHardwareTimeout},
  };
  for (const auto& c : cases) {
    releaseStatus2(status);
    reads = 0;
    const bool inTime = pollUntil({.limit = 1_ms, .verdict = c.verdict}, status, [&] {
      hosted::advance(2ms);
      return ++reads >= c.arrivesAtRead;
    });
    EXPECT_EQ(status.getCode(), c.code) << "case " << &c - cases;
    EXPECT_EQ(inTime, c.code == kSuccess);
  }
}

TEST_F(Polling, SleepsBetweenReadsAndCanLeaveOnAnError) {
  EXPECT_FALSE(pollUntil({.limit = 1_s, .pause = sleeping(10), .leaveOnError = true}, status, [&] {
    if (++reads == 4) setTStatus2(status, kBadState);
    return false;
  }));
  EXPECT_EQ(status.getCode(), kBadState);
  EXPECT_THAT(hosted::now(), AllOf(Ge(30ms), Lt(31ms)));
}

TEST_F(Polling, ATimeOutKeepsTheErrorThatAReadReported) {
  EXPECT_FALSE(pollUntil({.limit = 1_ms}, status, [&] {
    hosted::advance(2ms);
    if (++reads == 1) setTStatus2(status, kBadState, {"read", 1});
    return false;
  }));
  EXPECT_EQ(status.getCode(), kBadState);
  EXPECT_STREQ(status.getFile(), "read");
}

TEST_F(Polling, TheWaitChoosesItsTimebase) {
  EXPECT_FALSE(pollUntil({.limit = 1_ms}, status, [] { return false; }));
  EXPECT_EQ(hosted::preciseReads(), 0u);

  releaseStatus2(status);
  EXPECT_FALSE(pollUntil({.limit = 1_ms, .timebase = tTimebaseChoice::kPrecise}, status, [&] {
    ++reads;
    return false;
  }));
  EXPECT_EQ(status.getCode(), kHardwareTimeout);
  EXPECT_STREQ(status.getFile(), "tHardwarePollingTimer");
  // The clock is read at the start, after each read of the state and for the verdict.
  EXPECT_EQ(hosted::preciseReads(), reads + 2);
}

TEST_F(Polling, ABrokenClockEndsTheLoopAsATimeOut) {
  hosted::timebaseSettings().failure = kSystemFault;
  pollUntil({.limit = 1_s}, status, [&] { return ++reads > 1; });
  EXPECT_EQ(reads, 1u);
  EXPECT_EQ(status.getCode(), kHardwareTimeout);
}

}  // namespace
