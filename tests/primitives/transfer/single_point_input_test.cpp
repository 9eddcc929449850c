#include <cstring>

#include "bus/status_push/memory_manager.h"
#include "tests/support/analog_input_rig.h"

namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

// The wait modes of the settings.
constexpr i32 kByEvent = 0;
constexpr i32 kByPolling = 1;
constexpr i32 kByYielding = 2;

class SinglePoint : public tPlatformFixture, public tAnalogInputRig {
 protected:
  static constexpr u32 kRecordBytes = 16;
  static constexpr u32 kRingSlots = 8;

  SinglePoint() { circuit.minimumRingSize = 100; }
  ~SinglePoint() override { detachInterrupts(); }

  /// As the supervisor's reserve.
  i32 reserve() {
    tStatus2 result;
    stream.reset();
    ring.free();
    stream = make<tKRX9InputHWTSPControllerPrimitive>(result, singlePointHardware(), &timing, &timing, result);
    stream->setSettings(settings, result);
    bridge().attachDMAChannel(result);
    ring.allocate(bridge().getRingBytes(), 0, result);
    bridge().setSampleBuffer(ring, result);
    return result.getCode();
  }

  void prepare() {
    ASSERT_EQ(reserve(), kSuccess);
    timing.setTimingSettings(timingSettings, status);
    stream->commit(status);
    timing.commit(status);
    timing.arm(status);
    ASSERT_EQ(status.getCode(), kSuccess);
  }

  /// Leaves the clock a little out of step with the samples.
  void run() {
    prepare();
    stream->start(status);
    timing.start(status);
    ASSERT_EQ(status.getCode(), kSuccess);
    hosted::advance(kPeriod / 4);
  }

  static i32 codeOf(const std::function<void(tStatus2&)>& step) {
    tStatus2 result;
    step(result);
    return result.getCode();
  }
  i32 start() {
    return codeOf([&](tStatus2& result) { stream->start(result); });
  }
  i32 stop() {
    return codeOf([&](tStatus2& result) { stream->stop(result); });
  }
  i32 checkErrors() {
    return codeOf([&](tStatus2& result) { bridge().checkErrors(result); });
  }

  tZorbelInputHWTSPController& bridge() { return *stream->getController(status); }
  model::tDMAChannel& dma() { return board.get<model::tDMAEngine>().channel(0); }
  bool isPushing() { return board.get<model::tEndpoint>().isPushing(0); }

  tInputHWTSPControllerData settings{.valueBytes = 4, .valuesPerSample = 3, .skipThreshold = 0, .skipCheckEnable = 1};
  tInputTimingData timingSettings = clocked();
  tKRX9PageList ring;
  tOwned<tKRX9InputHWTSPControllerPrimitive> stream;
};

class SinglePointThreadedModes : public SinglePoint, public testing::WithParamInterface<i32> {
 protected:
  SinglePointThreadedModes() { settings.sampleWaitMode = settings.dataWaitMode = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(, SinglePointThreadedModes, testing::Values(kByEvent, kByPolling, kByYielding));

// The first sample takes the counter from 0 to 0xFFFFFF.
TEST_P(SinglePointThreadedModes, ReadsEverySampleRoundTheRingWhetherTheRecordComesEarlyOrLate) {
  run();
  EXPECT_EQ(bridge().getRingBytes(), kRingSlots * kRecordBytes);
  const auto early = read(*stream, 20);
  EXPECT_EQ(early.code(), kSuccess);
  EXPECT_EQ(early.values, points(0, 20));

  circuit.dataLatency = 300us;
  const auto late = read(*stream, 20, kWaitForever);
  EXPECT_EQ(late.code(), kSuccess);
  EXPECT_EQ(late.values, points(20, 20));
}

TEST_P(SinglePointThreadedModes, TimesOutWithTheSamplesSoFar) {
  timingSettings.sampleMode = 2;
  timingSettings.totalCount = 3;
  run();
  const hosted::tTime before = hosted::now();
  const auto result = read(*stream, 10, 20);
  EXPECT_EQ(result.code(), kOperationTimeout);
  EXPECT_EQ(result.values, points(0, 3));
  EXPECT_THAT(hosted::now() - before, testing::AllOf(testing::Ge(20ms), testing::Lt(22ms)));
}

TEST_P(SinglePointThreadedModes, CountsARecordOnceWhenItsWaitTimedOut) {
  circuit.dataLatency = 5ms;
  run();
  hosted::advance(kPeriod);
  timing.stop(status);
  EXPECT_EQ(read(*stream, 1, 2).code(), kOperationTimeout);
  const auto result = read(*stream, 1, 20);
  EXPECT_EQ(result.code(), kSuccess);
  EXPECT_EQ(result.values, points(0));
}

TEST_P(SinglePointThreadedModes, AnotherThreadEndsAnEndlessWait) {
  const std::pair<std::function<void()>, i32> causes[] = {
      {[&] { codeOf([&](tStatus2& result) { stream->abortRead(result); }); }, kOperationAborted},
      {[&] { notifier.observer->onError(kFIFOOverflow); }, kSinglePointOverflow},
      {[&] { notifier.observer->onError(kSamplesOverwritten); }, kSinglePointOverflow},
      {[&] { notifier.observer->onNotice(kAccessoryChanged); }, kAccessoryChanged},
  };
  prepare();
  for (const auto& [cause, code] : causes) {
    ASSERT_EQ(start(), kSuccess);
    hosted::tThread other([&cause = cause] {
      hosted::advance(2ms);
      cause();
    });
    EXPECT_EQ(read(*stream, 1, kWaitForever).code(), code);
    other.join();
    EXPECT_EQ(stop(), kSuccess);
  }
}

// The records and the pushed counter are placed by hand, the clock never runs.
TEST_F(SinglePoint, TakesTheNewestRecordAcrossTheCountersWrap) {
  prepare();
  ASSERT_EQ(start(), kSuccess);
  u8* const records = static_cast<u8*>(ring.getSystemAddress(status));
  auto* const pushed = const_cast<volatile u32*>(
      bridge().getStatusPushManager().getChannelData(bridge().getStatusPushChannel(), status));
  ASSERT_EQ(status.getCode(), kSuccess);
  const auto place = [&](u32 slot, u32 counter, u32 first) {
    const u32 record[] = {first, first + 1, first + 2, counter};
    std::memcpy(records + slot * kRecordBytes, record, sizeof record);
  };
  const auto readOne = [&](std::array<u32, 3>& values) {
    tStatus2 outcome;
    EXPECT_EQ(bridge().readSample(values.data(), 10, outcome), 1u);
    return outcome.getCode();
  };
  board.clearRecord();

  // Two samples since the start: from 0 to 0xFFFFFF and on to 0xFFFFFE, the newest in slot 7 + 2.
  place(1, 0xFFFFFE, 10);
  *pushed = 0xFFFFFE;
  std::array<u32, 3> values{};
  EXPECT_EQ(readOne(values), kSamplesMissed);
  EXPECT_THAT(values, ElementsAre(10, 11, 12));

  place(2, 0xFFFFFD, 20);
  *pushed = 0xFFFFFD;
  EXPECT_EQ(readOne(values), kSuccess);
  EXPECT_THAT(values, ElementsAre(20, 21, 22));
  EXPECT_THAT(board.writesTo(kCircuit + 0x810), ElementsAre(2 * kRecordBytes, kRecordBytes));
  EXPECT_EQ(stop(), kSuccess);
}

// Polling looks at the clock first, so a time-out that has run out wins even over a sample that is there.
TEST_P(SinglePointThreadedModes, OnlyTheEventModeTakesAWaitingSampleWithNoTimeLeft) {
  run();
  hosted::advance(kPeriod);
  u32 values[3] = {};
  tStatus2 result;
  EXPECT_EQ(bridge().readSample(values, 0, result), GetParam() == kByEvent ? 1u : 0u);
  EXPECT_EQ(result.getCode(), GetParam() == kByEvent ? kSuccess : kOperationTimeout);
}

TEST_F(SinglePoint, ProgramsAndRestoresTheStreamCircuit) {
  constexpr model::tWindow kRegisters = {kCircuit, 0x1000};
  board.write(kCircuit + 0x81C, 32, 0x50007);
  board.write(kCircuit + 0x828, 32, 0x103);
  board.clearRecord();
  settings.valuesPerSample = 23;  // 96 bytes, which share 32 with the largest transfer
  prepare();
  EXPECT_THAT(takeWrites(kRegisters), ElementsAre(W32(0x904, 0), W32(0x81C, 0x50020), W32(0x828, 0x100),
                                                  W32(0x820, 0x80000000), W32(0x838, 0)));

  stream->start(status);
  EXPECT_THAT(board.writesTo(kEngine.base + 0x74), ElementsAre(0x11440));
  stream->stop(status);
  stream->uncommit(status);
  EXPECT_THAT(takeWrites(kRegisters),
              ElementsAre(W32(0x800, 4), W32(0x800, 1), W32(0x800, 0x100), W32(0x810, 192), W32(0x800, 0x800),
                          W32(0x828, 0x103), W32(0x820, 0), W32(0x81C, 0x50007)));
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(notifier.observer, nullptr);
}

TEST_F(SinglePoint, AWaitingSampleCostsOneWriteAndNoAllocation) {
  settings.valueBytes = 2;
  run();
  hosted::advance(kPeriod);
  board.clearRecord();
  const u64 allocations = hosted::allocationCount();
  EXPECT_EQ(read<u16>(*stream).values, points<u16>(0));
  EXPECT_THAT(board.accesses(), ElementsAre(W32(kCircuit + 0x810, kRecordBytes)));
  EXPECT_EQ(hosted::allocationCount(), allocations);
}

TEST_F(SinglePoint, TakesTheNewestSampleAndReportsSkipsFromTheThresholdOn) {
  settings.skipThreshold = 1;
  run();
  u32 newest = 2;
  for (const auto& [asWarning, code] : {std::pair{0u, kSuccess}, {1u, kSamplesMissedWarning}, {0u, kSamplesMissed}}) {
    settings.skipIsWarning = asWarning;
    stream->setSettings(settings, status);
    hosted::advance(3 * kPeriod);
    const auto result = read(*stream);
    EXPECT_EQ(result.code(), code);
    EXPECT_EQ(result.values, points(newest));
    newest += 3;
  }
}

TEST_F(SinglePoint, EachStartCountsItsReadsTowardsTheThresholdAfresh) {
  settings.skipThreshold = 1;
  run();
  for (const i32 code : {kSuccess, kSamplesMissed}) {
    hosted::advance(3 * kPeriod);
    EXPECT_EQ(read(*stream).code(), code);
  }
  ASSERT_EQ(stop(), kSuccess);
  ASSERT_EQ(start(), kSuccess);
  hosted::advance(3 * kPeriod);
  EXPECT_EQ(read(*stream).code(), kSuccess);
}

// The byte count that a late record is awaited at counts from each start, as the channel's own count does.
TEST_F(SinglePoint, EachStartAwaitsItsLateRecordsAtByteCountsOfItsOwn) {
  settings.dataWaitMode = kByEvent;
  circuit.dataLatency = 300us;
  run();
  board.clearRecord();
  EXPECT_EQ(read(*stream, 2).code(), kSuccess);
  EXPECT_THAT(board.writesTo(dma().base() + 0x90), ElementsAre(kRecordBytes, 2 * kRecordBytes));
  ASSERT_EQ(stop(), kSuccess);

  ASSERT_EQ(start(), kSuccess);
  board.clearRecord();
  EXPECT_EQ(read(*stream, 1, 20).code(), kSuccess);
  EXPECT_THAT(board.writesTo(dma().base() + 0x90), ElementsAre(kRecordBytes));
}

TEST_F(SinglePoint, WithThePreCountFlagRepeatsTheLastSampleWithAWarning) {
  settings.preCountFlag = 1;
  circuit.initialCounter = 0xFFFFFF;
  run();
  hosted::advance(kPeriod);
  for (const i32 code : {kSuccess, kNoNewSampleWarning}) {
    const auto result = read(*stream);
    EXPECT_EQ(result.code(), code);
    EXPECT_EQ(result.values, points(0));
  }
}

TEST_F(SinglePoint, TheErrorCheckWaitsForAClockAndNoticesAMissedOne) {
  run();
  read(*stream);
  EXPECT_EQ(checkErrors(), kSuccess);
  EXPECT_EQ(read(*stream).values, points(1));
  hosted::advance(kPeriod);
  EXPECT_EQ(checkErrors(), kSampleClockMissed);

  timing.stop(status);
  bridge().setErrorCheckTimeout(5);
  EXPECT_EQ(checkErrors(), kOperationTimeout);
}

TEST_F(SinglePoint, ReportsTheGravestPushedError) {
  using tCircuit = model::tStreamCircuit;
  run();
  for (const auto& [error, code] : {std::pair{tCircuit::kOverflow, kSinglePointOverflow},
                                    {tCircuit::kConversionOverrun, kConversionOverrun},
                                    {tCircuit::kScanOverrun, kScanOverrun}}) {
    circuit.errors |= error;
    hosted::advance(kPeriod);
    EXPECT_EQ(read(*stream).code(), code);
  }
}

// A polling wait looks at the clock before the sample, so a time-out that has run out wins even then.
TEST_F(SinglePoint, APollingReadWithNoTimeLeftTimesOutEvenWithASampleThere) {
  settings.sampleWaitMode = settings.dataWaitMode = kByPolling;
  run();
  hosted::advance(kPeriod);
  u32 values[3] = {};
  for (const auto& [timeoutMs, code] : {std::pair{0u, kOperationTimeout}, {20u, kSuccess}}) {
    tStatus2 result;
    const hosted::tTime before = hosted::now();
    bridge().readSample(values, timeoutMs, result);
    EXPECT_EQ(result.getCode(), code);
    EXPECT_LT(hosted::now() - before, kPeriod);
  }
}

TEST_F(SinglePoint, AHardwareErrorReplacesTheTimeOutOfTheDataWait) {
  run();
  hosted::advance((kRingSlots + 1) * kPeriod);  // the newest record finds no room, and the circuit then overflows
  EXPECT_EQ(read(*stream).code(), kSinglePointOverflow);
}

TEST_F(SinglePoint, StampsReadsOneIntervalApartForEachSample) {
  settings.samplePeriod = {{0, 0x80000000, 1, 0}};  // 1.5 s
  run();
  tRecordedTimeStamps first;
  tRecordedTimeStamps second;
  read(*stream, 2, 100, &first);
  read(*stream, 1, 100, &second);
  EXPECT_EQ(first.interval, (tAbsoluteTime{0x8000000000000000, 1}));
  EXPECT_EQ(second.first, (tAbsoluteTime{first.first.fraction, first.first.seconds + 3}));
}

TEST_F(SinglePoint, RefusesSizesThatMakeNoRing) {
  for (const auto& [values, slotBytes] : {std::pair{3u, 2u}, {0x3FFFFFFFu, 4u}, {0x40000000u, 4u}, {~0u, ~0u}}) {
    settings.valuesPerSample = values;
    settings.slotBytes = slotBytes;
    EXPECT_EQ(reserve(), kBadSelector) << values;
  }
  settings = {};
  circuit.minimumRingSize = 0xFFFFFFFF;
  EXPECT_EQ(reserve(), kBadSelector);
}

TEST_F(SinglePoint, RefusesReadsThatWouldLeaveTheRingOrTheBuffer) {
  run();
  hosted::advance(kPeriod);
  u32 buffer[64] = {};
  const auto readWith = [&](const tInputHWTSPControllerData& changed, u32 count, u32 bytes) {
    stream->setSettings(changed, status);
    return codeOf([&](tStatus2& result) { EXPECT_EQ(stream->read(count, 10, buffer, bytes, nullptr, result), 0u); });
  };
  EXPECT_EQ(readWith(settings, 2, 23), kBadState);
  EXPECT_EQ(readWith(settings, 0x80000000, sizeof buffer), kBadState);
  EXPECT_EQ(readWith({.valueBytes = 0}, 1, sizeof buffer), kBadSelector);
  EXPECT_EQ(readWith({.valueBytes = 3, .valuesPerSample = 3}, 1, sizeof buffer), kBadSelector);
  EXPECT_EQ(readWith({.valuesPerSample = 40}, 1, sizeof buffer), kBadState);
  EXPECT_EQ(readWith({.slotBytes = 1, .valuesPerSample = 12}, 1, sizeof buffer), kBadState);
  EXPECT_THAT(buffer, testing::Each(0u));
}

TEST_F(SinglePoint, AnUnsupportedWaitModeLeavesNothingAttached) {
  settings.dataWaitMode = 3;
  ASSERT_EQ(reserve(), kSuccess);
  EXPECT_EQ(codeOf([&](tStatus2& result) { stream->commit(result); }), kBadSelector);
  EXPECT_EQ(notifier.observer, nullptr);
}

TEST_F(SinglePoint, ATimeOutInStartOrStopLeavesNothingRunning) {
  prepare();
  dma().neverReady = true;
  EXPECT_EQ(start(), kHardwareTimeout);
  EXPECT_FALSE(dma().isRunning() || isPushing());
  dma().neverReady = false;
  hosted::settle();

  ASSERT_EQ(start(), kSuccess);
  board.stickLow(kCircuit + 0x800, 1 << 10);
  EXPECT_EQ(stop(), kHardwareTimeout);
  board.unstick(kCircuit + 0x800);

  ASSERT_EQ(start(), kSuccess);
  dma().neverReportsStop = true;
  board.clearRecord();
  EXPECT_EQ(stop(), kTransferTimeout);
  EXPECT_THAT(board.writesTo(dma().base() + 0x58), ElementsAre(2));
  EXPECT_EQ(start(), kSuccess);
}

TEST_F(SinglePoint, WithoutHardwareEveryOperationIsRefused) {
  tKRX9InputHWTSPControllerPrimitive empty;
  EXPECT_EQ(read(empty).code(), kBadPointer);
  EXPECT_EQ(codeOf([&](tStatus2& result) { empty.commit(result); }), kBadPointer);
  EXPECT_EQ(codeOf([&](tStatus2& result) { empty.stop(result); }), kBadPointer);

  const tKRX9InputHWTSPControllerPrimitive orphan(singlePointHardware(), &timing, nullptr, status);
  EXPECT_EQ(status.getCode(), kBadPointer);
  EXPECT_THAT(board.accesses(), IsEmpty());
}

}  // namespace
}  // namespace nQelPellam100
