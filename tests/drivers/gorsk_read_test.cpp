/*
 * Checks reads that take scans of two channels from a timing engine's FIFO, against models of the
 * board. The fixture holds the settings, goTo carries the task to a state, and read then returns
 * the values, leaving the outcome in result and the sample times in stamps. Settings are changed
 * before goTo, and task.reset() ends a task so that another set can be tried. The tests cover
 * software timing, finite runs, time-outs, errors that outlast a restart, buffer bounds and
 * refused settings.
 */
#include "tests/support/gorsk_fixture.h"

// On-demand reads from a timing engine, which all kinds of engine share.
namespace host {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using tValues = std::vector<u32>;

constexpr char kSource[] = "tVibrexTimingEngineImmediateTransferPrimitive";

// One point is a scan of channel 3 and then channel 6, so points({0, 2}) is four values: both
// channels at point 0, then both at point 2.
tValues points(std::initializer_list<u32> numbers) {
  tValues values;
  for (const u32 point : numbers)
    values.insert(values.end(), {model::sampleValue(3, point), model::sampleValue(6, point)});
  return values;
}

class GorskRead : public tGorskFixture, protected iTimeStampSink {
 protected:
  /// The outcome is left in `result`.
  tValues read(u32 count, u32 timeoutMs = 20) {
    tValues values(2 * count);
    result = {};
    // The stream counts scans and not values, so the vector shrinks to twice what came back: one
    // scan out of three asked for leaves two values. The fixture itself is the sink that receives
    // the sample times.
    values.resize(2 * stream().read(count, timeoutMs, values.data(), values.size() * sizeof(u32), this, result));
    return values;
  }

  iInputStream& stream() {
    return *objectCast<iInputStreamPrimitiveSupervisor>(transferSupervisor)->getStreamPrimitive();
  }

  void setFirstSampleTime(const tAbsoluteTime& time, tStatus2&) override { stamps.push_back(time.seconds); }
  void setSampleInterval(const tAbsoluteTime&, tStatus2&) override {}

  void useSoftwareTiming(i32 waitMode) {
    timing.data.softwareTimed = 1;
    transfer.data.hardwareTimed = 0;
    transfer.data.waitMode = waitMode;
  }

  /// The engine then gives nothing, and a test fills the FIFO itself.
  void startWithoutClock() {
    timing.data.wordBlock.blockWord0 = 0;
    ASSERT_EQ(goTo(kStarted).getCode(), kSuccess);
  }
  void feed(tValues values) {
    for (const u32 value : values) fifo.push(value);
  }

  tStatus2 result;
  std::vector<i64> stamps;
};

TEST_F(GorskRead, SoftwareTimingKeepsTheFirstOfTwoPointsInEachWaitMode) {
  for (const i32 waitMode : {0, 1, 2}) {
    useSoftwareTiming(waitMode);
    goTo(kStarted);
    // Each software-timed scan uses two points and returns the first, so three scans use up points
    // 0 to 5 and give 0, 2 and 4.
    EXPECT_EQ(read(3), points({0, 2, 4})) << waitMode;
    EXPECT_EQ(result.getCode(), kSuccess);
    task.reset();
  }
}

TEST_F(GorskRead, SoftwareTimingDropsWhatATimeOutLeftOver) {
  useSoftwareTiming(2);
  timing.data.wordBlock.blockWord0 *= 2;
  goTo(kStarted);
  EXPECT_EQ(read(2, 5), points({0}));
  EXPECT_THAT(result, FailsAt(kOperationTimeout, kSource, 405));
  // The first scan used points 0 and 1. Points 2 and 3 belong to the scan that timed out and must
  // not pass for the next one, so this read begins at point 4.
  EXPECT_EQ(read(1), points({4}));
}

TEST_F(GorskRead, SoftwareTimingDoesNotWaitForWhatAStoppedRunLeftOver) {
  useSoftwareTiming(2);
  goTo(kStarted);
  EXPECT_THAT(read(1, 1), IsEmpty());
  goTo(kCommitted);
  goTo(kStarted);
  EXPECT_THAT(read(1), testing::SizeIs(2));
  EXPECT_EQ(result.getCode(), kSuccess);
}

TEST_F(GorskRead, SoftwareTimingEnablesTheFIFOBeforeItStartsTheEngine) {
  constexpr u32 kFifoControl = kModule + 0x4C, kCommand = kEngine + 0x50;
  useSoftwareTiming(2);
  goTo(kStarted);
  board.clearRecord();
  EXPECT_EQ(read(1), points({0}));
  model::tAccesses writes = board.writes();
  std::erase_if(writes,
                [](const model::tAccess& write) { return write.offset != kFifoControl && write.offset != kCommand; });
  EXPECT_THAT(writes, ElementsAre(W32(kFifoControl), W32(kCommand)));
}

TEST_F(GorskRead, AFiniteRunEndsUntilTheNextStart) {
  transfer.data.finiteAcquisition = 1;
  transfer.data.totalSamples = 5;
  goTo(kStarted);
  EXPECT_EQ(read(3), points({0, 1, 2}));
  // Only two of the five samples are left, so asking for three yields two and no error. The read
  // after it, with nothing left, is the one that fails.
  EXPECT_EQ(read(3), points({3, 4}));
  EXPECT_EQ(result.getCode(), kSuccess);
  EXPECT_THAT(read(1), IsEmpty());
  EXPECT_THAT(result, FailsAt(kReadPastEnd, kSource, 281));
  // A read of nothing does not even ask.
  EXPECT_THAT(read(0), IsEmpty());
  EXPECT_EQ(result.getCode(), kSuccess);
  goTo(kCommitted);
  goTo(kStarted);
  EXPECT_EQ(read(1), points({0}));
}

TEST_F(GorskRead, ATimeOutNeitherCountsAMissingSampleNorShiftsTheChannels) {
  transfer.data.samplePeriod.words[2] = 1;  // a second
  startWithoutClock();
  feed({10, 11});
  EXPECT_THAT(read(2, 2), ElementsAre(10, 11));
  EXPECT_THAT(result, FailsAt(kOperationTimeout, kSource, 405));
  feed({20, 21, 30});
  // The 30 is half a scan. The read takes it, times out and still owes the other half, so the next
  // read throws 31 away and starts at 40 with the first channel.
  EXPECT_THAT(read(2, 2), ElementsAre(20, 21));
  feed({31, 40, 41});
  EXPECT_THAT(read(1), ElementsAre(40, 41));
  // The scans returned are numbers 0, 1 and 3: the first time-out added nothing, but the scan cut
  // between 30 and 31 still took its second.
  EXPECT_THAT(stamps, ElementsAre(stamps[0], stamps[0] + 1, stamps[0] + 3));

  // A new run owes nothing to the last.
  feed({50});
  read(1, 2);
  goTo(kCommitted);
  goTo(kStarted);
  feed({60, 61});
  EXPECT_THAT(read(1), ElementsAre(60, 61));
}

TEST_F(GorskRead, EndsWithTheCodeOfWhatBefellItUntilTheNextCommit) {
  // Both events are held as std::function because two lambdas have two types, and the pairs in the
  // list below must share one.
  const std::function<void()> overflow = [&] { fifo.interrupts.raise(model::tScanFifo::kOverflow); };
  const std::function<void()> overrun = [&] { engine.interrupts.raise(model::tGorskTimingEngine::kOverrun); };
  for (const auto& [event, code] : {std::pair(overflow, kFIFOOverflow), {overrun, kConversionOverrun}}) {
    goTo(kStarted);
    board.schedule().after(kPeriod * 5 / 2, event);
    EXPECT_EQ(read(5), points({0, 1}));
    EXPECT_THAT(result, FailsAt(code, kSource, 396));
    EXPECT_FALSE(engine.isArmed());
    read(1);
    EXPECT_EQ(result.getCode(), code);
    // A new start is no new commit.
    goTo(kCommitted);
    goTo(kStarted);
    read(1);
    EXPECT_EQ(result.getCode(), code);
    // Going back to connected makes the next start pass through a commit, which clears the code.
    goTo(kConnected);
  }

  goTo(kStarted);
  board.stickHigh(kEngine + 0x50, 1 << 30);
  read(1);
  EXPECT_EQ(result.getCode(), kEngineFault);
  // An interrupt that finds an error already in its status aborts nothing.
  tStatus2 failed;
  setStatusCode(failed, kBadState);
  transferSupervisor->interrupt(failed);
  read(1);
  EXPECT_EQ(result.getCode(), kEngineFault);
  tStatus2 status;
  task->interrupt(status);
  read(1);
  EXPECT_THAT(result, FailsAt(kOperationAborted, kSource, 400));
}

TEST_F(GorskRead, StoresAtTheStrideAndNeverPastTheBuffer) {
  transfer.data.sampleStride = 8;
  startWithoutClock();
  feed({1, 2});
  u32 buffer[3] = {};
  // Two values eight bytes apart end at byte 12, so 11 bytes are refused before the FIFO is
  // touched: the next call still finds 1 and 2 there.
  EXPECT_EQ(stream().read(1, 5, buffer, sizeof buffer - 1, nullptr, result), 0u);
  EXPECT_EQ(result.getCode(), kBadState);
  tStatus2 status;
  EXPECT_EQ(stream().read(1, 5, buffer, sizeof buffer, nullptr, status), 1u);
  EXPECT_THAT(buffer, ElementsAre(1, 0, 2));
}

TEST_F(GorskRead, IsRefusedOutsideACommitAndWithoutASampleSize) {
  transfer.data.sampleStride = 0;
  for (const auto& [state, code] : {std::pair(kReserved, kBadPointer),
                                    {kConnected, kBadPointer},
                                    {kStarted, kBadSelector},
                                    {kConnected, kBadPointer}}) {
    goTo(state);
    EXPECT_THAT(read(1), IsEmpty());
    EXPECT_EQ(result.getCode(), code);
  }
}

TEST_F(GorskRead, RefusesSettingsAndCodesThatItDoesNotHave) {
  transfer.data.holdOffEnable = 1;
  EXPECT_THAT(goTo(kReserved), FailsAt(kBadState, kSource, 75));
  task.reset();
  transfer.data.holdOffEnable = 0;
  transfer.data.waitMode = 3;
  EXPECT_THAT(goTo(kCommitted), FailsAt(kBadSelector, kSource, 109));
  EXPECT_THAT(send(transferSupervisor, kActionArm).status, FailsAt(kNotSupported, kSource, 131));
  EXPECT_THAT(send(transferSupervisor, 920).status,
              FailsAt(kNotSupported, "tVibrexTimingEngineImmediateTransferSupervisor", 216));
  task.reset();
  transfer.link.linkedSupervisorID = kNoRuntimePrimitiveID;
  EXPECT_EQ(goTo(kLinked).getCode(), kBadCast);
}

// The next task's count runs out with no listener of its own. The sanitizers would see a call into the old transfer.
TEST_F(GorskRead, LeavesNoListenerBehind) {
  useSoftwareTiming(0);
  goTo(kStarted);
  task.reset();
  useSoftwareTiming(2);
  goTo(kStarted);
  EXPECT_EQ(read(2), points({0, 2}));
}

}  // namespace
}  // namespace host
