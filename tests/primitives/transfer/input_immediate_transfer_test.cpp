#include "primitives/transfer/input_immediate_transfer.h"

#include "tests/support/analog_input_rig.h"

namespace nQelVarnel100 {
namespace {

using namespace std::chrono_literals;

class OnDemand : public tPlatformFixture, public tAnalogInputRig {
 protected:
  ~OnDemand() override { detachInterrupts(); }

  i32 commit() {
    tStatus2 result;
    stream.setSettings(settings, result);
    stream.attachTimingController(&timing, result);
    stream.commit(result);
    return result.getCode();
  }

  void run(const tInputTimingData& timingSettings = {}) {
    ASSERT_EQ(commit(), kSuccess);
    timing.setTimingSettings(timingSettings, status);
    timing.commit(status);
    timing.arm(status);
    stream.start(status);
    if (timingSettings.softwareTimed == 0) timing.start(status);
    ASSERT_EQ(status.getCode(), kSuccess);
  }

  tInputImmediateTransferData settings{.channelCount = 3, .sampleStride = 4};
  tInputImmediateTransferPrimitive stream;
};

class OnDemandThreadedModes : public OnDemand, public testing::WithParamInterface<i32> {
 protected:
  OnDemandThreadedModes() { settings.waitMode = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(, OnDemandThreadedModes, testing::Values(0, 1, 2));

TEST_P(OnDemandThreadedModes, ConvertsEachPointItself) {
  run();
  const u64 allocations = hosted::allocationCount();
  const auto result = read(stream, 5);
  EXPECT_EQ(result.code(), kSuccess);
  EXPECT_EQ(result.values, points(0, 5));
  EXPECT_EQ(hosted::allocationCount(), allocations);
}

TEST_P(OnDemandThreadedModes, WaitsForClockedPoints) {
  settings.hardwareTimed = 1;
  settings.sampleStride = 2;
  run(clocked());
  const auto result = read<u16>(stream, 5, kWaitForever);
  EXPECT_EQ(result.code(), kSuccess);
  EXPECT_EQ(result.values, points<u16>(0, 5));
}

TEST_P(OnDemandThreadedModes, ArmsAfreshAfterATimeOut) {
  settings.channelCount = 4;  // one more than comes
  run();
  u32 buffer[4];
  tStatus2 result;
  board.clearRecord();
  EXPECT_EQ(stream.read(1, 20, buffer, sizeof buffer, nullptr, result), 0u);
  EXPECT_EQ(result.getCode(), kOperationTimeout);
  EXPECT_EQ(result.getLine(), 241u);
  EXPECT_THAT(board.writesTo(kEngine.base + 0x40), testing::IsSupersetOf({0x2000, 0x1540}));

  settings.channelCount = 3;
  stream.setSettings(settings, status);
  EXPECT_EQ(read(stream).values, points(1));
}

TEST_P(OnDemandThreadedModes, AnotherThreadEndsAnEndlessWait) {
  settings.hardwareTimed = 1;
  run();
  // Each commit forgets why the last run ended.
  const std::pair<std::function<void()>, i32> causes[] = {
      {[&] { stream.abort(status); }, kOperationAborted},
      {[&] { notifier.observer->onError(kPLLUnlocked); }, kPLLUnlocked},
      {[&] { stream.abort(status); }, kOperationAborted},
  };
  for (const auto& [cause, code] : causes) {
    ASSERT_EQ(commit(), kSuccess);
    hosted::tThread other([&cause = cause] {
      hosted::advance(1ms);
      cause();
    });
    EXPECT_EQ(read(stream, 1, kWaitForever).code(), code);
  }
}

TEST_F(OnDemand, ArmsAfreshWhenTheEventNeverComes) {
  settings.waitMode = 0;
  settings.hardwareTimed = 1;
  run();
  u32 buffer[3];
  tStatus2 result;
  board.clearRecord();
  EXPECT_EQ(stream.read(1, 20, buffer, sizeof buffer, nullptr, result), 0u);
  EXPECT_EQ(result.getCode(), kOperationTimeout);
  EXPECT_EQ(result.getLine(), 354u);
  EXPECT_THAT(board.writesTo(kEngine.base + 0x40), testing::IsSupersetOf({0x2000, 0x1540}));

  timing.start(status);
  EXPECT_EQ(read(stream).values, points(0));
}

TEST_F(OnDemand, WithoutAnObserverCommitAndUncommitRefuseAndTheLastAbortIsForgotten) {
  run();
  stream.abort(status);
  tKRX9InputTimingControllerPrimitive unobserved{
      *bus->getAIEngine(status), translator, dispatcher, fifo, nullptr, status};
  tStatus2 result;
  stream.attachTimingController(&unobserved, result);
  stream.commit(result);
  EXPECT_EQ(result.getCode(), kBadPointer);
  tStatus2 undone;
  stream.uncommit(undone);
  EXPECT_EQ(undone.getCode(), kBadPointer);

  stream.attachTimingController(&timing, status);
  EXPECT_NE(read(stream).code(), kOperationAborted);
}

TEST_F(OnDemand, EndsAtALatchedHardwareError) {
  run();
  engine.fail(model::tAnalogInput::kConversionOverrun);
  const auto result = read(stream, 2);
  EXPECT_EQ(result.code(), kConversionOverrun);
  EXPECT_TRUE(result.values.empty());
}

TEST_F(OnDemand, StopsAtThePointLimitUntilTheNextStart) {
  settings.finiteAcquisition = 1;
  settings.totalSamples = 5;
  run();
  const auto result = read(stream, 10);
  EXPECT_EQ(result.code(), kSuccess);
  EXPECT_EQ(result.values, points(0, 5));
  EXPECT_EQ(read(stream).code(), kReadPastEnd);
  stream.start(status);
  EXPECT_EQ(read(stream).values, points(5));
}

TEST_F(OnDemand, KeepsConversionsAHoldOffApart) {
  settings.holdOffEnable = 1;
  settings.holdOffInterval = 2000;
  run();
  const hosted::tTime before = hosted::now();
  EXPECT_EQ(read(stream, 4).values, points(0, 4));
  EXPECT_GE(hosted::now() - before, 6ms);
  EXPECT_LT(hosted::now() - before, 8ms);
}

TEST_F(OnDemand, CountsTheHoldOffFromEachStart) {
  settings.holdOffEnable = 1;
  settings.holdOffInterval = 2000;
  run();
  // A start that takes its time to reach the timer: the whole hold-off still lies between it and the next.
  constexpr auto kSlowStart = 1ms;
  std::vector<hosted::tTime> starts;
  board.observe([&](const model::tAccess& access) {
    if (access.direction != model::tDirection::kWrite || access.offset != kEngine.base + 0x40) return;
    hosted::advance(kSlowStart);
    starts.push_back(hosted::now());
  });
  EXPECT_EQ(read(stream, 3).values, points(0, 3));
  board.observe({});
  ASSERT_EQ(starts.size(), 3u);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 2ms + kSlowStart);
}

TEST_F(OnDemand, StampsClockedPointsFromTheFirstRead) {
  settings.hardwareTimed = 1;
  settings.samplePeriod = {{0, 0, 2, 0}};
  run(clocked());
  tRecordedTimeStamps first;
  tRecordedTimeStamps second;
  read(stream, 3, 100, &first);
  read(stream, 1, 100, &second);
  EXPECT_EQ(second.first, (tAbsoluteTime{first.first.fraction, first.first.seconds + 6}));
  EXPECT_EQ(second.interval, (tAbsoluteTime{0, 2}));
}

TEST_F(OnDemand, ANewStartStampsFromItsOwnFirstRead) {
  settings.hardwareTimed = 1;
  settings.samplePeriod = {{0, 0, 2, 0}};
  run(clocked());
  tRecordedTimeStamps first;
  tRecordedTimeStamps second;
  read(stream, 1, 100, &first);
  stream.start(status);
  read(stream, 1, 100, &second);
  // The clock has moved on since the first run began, but by less than one interval.
  const auto asPair = [](const tAbsoluteTime& time) { return std::pair(time.seconds, time.fraction); };
  EXPECT_GT(asPair(second.first), asPair(first.first));
  EXPECT_LT(asPair(second.first), asPair({first.first.fraction, first.first.seconds + 2}));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(OnDemand, StampsEachUnclockedReadWithItsOwnTimeAndNoInterval) {
  settings.samplePeriod = {{0, 0, 2, 0}};
  run();
  tRecordedTimeStamps first;
  tRecordedTimeStamps second;
  read(stream, 3, 100, &first);
  read(stream, 1, 100, &second);
  EXPECT_EQ(first.interval, tAbsoluteTime{});
  EXPECT_EQ(second.interval, tAbsoluteTime{});
  const auto asPair = [](const tAbsoluteTime& time) { return std::pair(time.seconds, time.fraction); };
  EXPECT_GT(asPair(second.first), asPair(first.first));
  EXPECT_LT(asPair(second.first), asPair({first.first.fraction, first.first.seconds + 2}));
}

TEST_F(OnDemand, RefusesBadSizesBeforeItConverts) {
  run();
  for (const auto& [channelCount, valueBytes, code] : {std::tuple{0u, 4u, kBadSelector},
                                                       {3u, 0u, kBadSelector},
                                                       {3u, 3u, kBadSelector},
                                                       {0x40000001u, 4u, kBadState}}) {
    stream.setSettings({.channelCount = channelCount, .sampleStride = valueBytes}, status);
    EXPECT_EQ(read(stream).code(), code);
  }
  EXPECT_TRUE(board.get<model::tScanFifo>().isEmpty());
}

TEST_F(OnDemand, ABadWaitModeLeavesNothingAttached) {
  settings.waitMode = 3;
  EXPECT_EQ(commit(), kBadSelector);
  EXPECT_EQ(notifier.observer, nullptr);
  EXPECT_EQ(read(stream).code(), kBadPointer);
}

}  // namespace
}  // namespace nQelVarnel100
