#include "model/controller/controller_interrupts.h"
#include "tests/support/analog_input_rig.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

class InputTiming : public tPlatformFixture, public tAnalogInputRig {
 protected:
  static tInputTimingData counted(u32 total, u32 pretrigger = 0) {
    tInputTimingData settings = clocked();
    settings.sampleMode = 2;
    settings.totalCount = total;
    settings.pretriggerCount = pretrigger;
    return settings;
  }

  i32 commit(const tInputTimingData& settings) {
    tStatus2 result;
    timing.setTimingSettings(settings, result);
    timing.commit(result);
    return result.getCode();
  }

  /// Leaves the clock half a period out of step with the samples.
  void run(const tInputTimingData& settings) {
    ASSERT_EQ(commit(settings), kSuccess);
    timing.arm(status);
    timing.start(status);
    ASSERT_EQ(status.getCode(), kSuccess);
    hosted::advance(kPeriod / 2);
  }

  void end() {
    timing.stop(status);
    timing.disarm(status);
    timing.uncommit(status);
  }

  u64 countAfter(int samples) {
    hosted::advance(samples * kPeriod);
    return timing.readAcquiredCount(status);
  }

  u32 enabledSources() { return board.get<model::tControllerInterrupts>().analogInput.enabled(); }
};

TEST_F(InputTiming, ResetsTheTimerWhenBuilt) {
  bus->getAI(status)->inTimer.reg004W.markDirty();
  const tKRX9InputTimingControllerPrimitive fresh(*bus->getAIEngine(status), translator, dispatcher, fifo, nullptr,
                                                  status);
  EXPECT_THAT(takeWrites(),
              ElementsAre(W16(0x78, 2), W16(0x78, 1), W32(0x44, 1), W32(0x70, ~0u), W16(0x78, 0x10), W16(0x78, 4)));
  EXPECT_EQ(bus->getAI(status)->reg018.getRegister(), 0u);
}

TEST_F(InputTiming, WritesEachStepOfACountedRunInOrder) {
  tInputTimingData settings = counted(10);
  settings.word11 = 2;
  settings.word12 = 1000;
  ASSERT_EQ(commit(settings), kSuccess);
  EXPECT_THAT(takeWrites(), ElementsAre(W16(0x78, 2), W32(0x2C, 0), W32(0x30, 0x400000), W32(0x48, 0), W32(0x2C, 0x40),
                                        W32(0x44, 0x10001), W32(0x54, 9), W32(0x40, 0x20), W32(0x48, 0x40020000),
                                        W32(0x28, 0x80), W16(0x78, 4)));

  timing.arm(status);
  EXPECT_THAT(takeWrites(),
              ElementsAre(W32(0x6C, 0x01000001), W16(0x78, 2), W16(0x78, 4), W32(0x44, 0x07010061), W32(0x4C, 1),
                          W32(0x40, 0x200), W32(0x50, 999), W32(0x44, 0x070100E1), W32(0x44, 0x070101E1), W32(0x5C, 2),
                          W32(0x40, 0x800), W32(0x60, 4), W32(0x44, 0x070103E1), W32(0x40, 0x20), W32(0x40, 0x1540)));

  timing.start(status);
  end();
  EXPECT_THAT(takeWrites(),
              ElementsAre(W32(0x40, 0x10000), W32(0x40, 0x2000), W32(0x6C, 0x400000), W32(0x6C, 0x20000000),
                          W32(0x6C, 0x10000000), W32(0x6C, 0x08000000), W32(0x6C, 0x04000000), W32(0x6C, 0x40000000),
                          W32(0x70, 1), W32(0x6C, 0x01000000)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(InputTiming, AZeroCountIsProgrammedAsAllOnes) {
  tInputTimingData settings = counted(10);
  settings.word11 = 2;
  settings.word12 = 0;
  ASSERT_EQ(commit(settings), kSuccess);
  takeWrites();
  timing.arm(status);
  EXPECT_THAT(takeWrites(), testing::Contains(W32(0x50, 0xFFFFFFFF)));
  end();
}

// The reference trigger adds its own selector, the pretrigger count, and sources 7 and 11 around the count source.
TEST_F(InputTiming, WritesEachStepOfAReferenceTriggeredRunInOrder) {
  constexpr u32 kLastTick = kPeriod / model::tAnalogInput::kTick - 1;
  ASSERT_EQ(commit(counted(4, 2)), kSuccess);
  EXPECT_THAT(takeWrites(),
              ElementsAre(W16(0x78, 2), W32(0x2C, 0), W32(0x30, 0x400000), W32(0x48, 0), W32(0x2C, 0x4000),
                          W32(0x2C, 0x4040), W32(0x58, 1), W32(0x44, 0x12007), W32(0x54, 3), W32(0x40, 0x20),
                          W32(0x48, 0x40020000), W32(0x28, 0x80), W16(0x78, 4)));

  timing.arm(status);
  EXPECT_THAT(takeWrites(),
              ElementsAre(W32(0x6C, 0x01000001), W32(0x6C, 0x40000200), W32(0x6C, 0x04000004), W16(0x78, 2),
                          W16(0x78, 4), W32(0x44, 0x07012067), W32(0x4C, kLastTick), W32(0x40, 0x200),
                          W32(0x50, kLastTick), W32(0x44, 0x070120E7), W32(0x44, 0x070121E7), W32(0x5C, 2),
                          W32(0x40, 0x800), W32(0x60, 4), W32(0x44, 0x070123E7), W32(0x40, 0x20), W32(0x40, 0x1540)));

  timing.stop(status);
  timing.disarm(status);
  timing.uncommit(status);
  EXPECT_THAT(takeWrites(),
              ElementsAre(W32(0x40, 0x2000), W32(0x6C, 0x400000), W32(0x6C, 0x20000000), W32(0x6C, 0x10000000),
                          W32(0x6C, 0x08000000), W32(0x70, 4), W32(0x70, 0x200), W32(0x6C, 0x04000000),
                          W32(0x6C, 0x40000000), W32(0x70, 1), W32(0x6C, 0x01000000)));
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(enabledSources(), 0u);
}

// The next task without a reference trigger enables only its count source.
TEST_F(InputTiming, AReferenceTriggeredRunLeavesNoSourcesToTheNext) {
  ASSERT_EQ(commit(counted(4, 2)), kSuccess);
  timing.arm(status);
  end();
  ASSERT_EQ(commit(counted(10)), kSuccess);
  board.clearRecord();

  timing.arm(status);
  EXPECT_THAT(board.writesTo(kEngine.base + 0x6C), ElementsAre(0x01000001));
  end();
  EXPECT_THAT(board.writesTo(kEngine.base + 0x70), ElementsAre(1));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(InputTiming, ArmsAtStartWhenTheStartTriggerComesFromOutside) {
  timing.getTimingSignals() = {.signalA = {61, 1}, .signalB = {5, 1}, .signalD = {63, 1}, .signalE = {62, 0}};
  tInputTimingData settings = clocked();
  settings.word0 = 1;
  settings.word2 = 4;
  ASSERT_EQ(commit(settings), kSuccess);
  EXPECT_THAT(takeWrites(), IsSupersetOf({W32(0x2C, 0x9DA800C5), W32(0x30, 0x680000), W16(0x64, 3), W32(0x54, ~0u)}));

  timing.arm(status);
  EXPECT_FALSE(engine.isArmed());
  board.clearRecord();
  timing.start(status);
  EXPECT_THAT(board.writesTo(kEngine.base + 0x40), ElementsAre(0x80, 0x20, 0x140));
  EXPECT_EQ(engine.state(), model::tAnalogInput::kWaitingForStart);
}

TEST_F(InputTiming, ConvertsOnePointPerStartWhenSoftwareTimed) {
  for (const auto& [scanned, strobe] : {std::pair{1u, 0x40000u}, {0u, 1u}}) {
    run({.word5 = scanned});
    EXPECT_EQ(board.writesTo(kEngine.base + 0x40).back(), strobe);
    EXPECT_EQ(board.get<model::tScanFifo>().size(), std::size(kChannels));
    end();
  }
}

TEST_F(InputTiming, RefusesValuesOutsideTheirTablesAndInstallsNothing) {
  const std::function<void(tInputTimingData&, tInputTimingSignals&)> faults[] = {
      [](auto& settings, auto&) { settings.word14 = 3; },
      [](auto& settings, auto&) { settings.word1 = 2; },
      [](auto&, auto& signals) { signals.signalA.terminal = 28; },
      [](auto&, auto& signals) { signals.signalD.polarity = 2; },
      [](auto&, auto& signals) { signals.clockSource = 18; },
      [](auto& settings, auto&) { settings.fifo.count = settings.fifo.selector = 1; },
  };
  for (const auto& spoil : faults) {
    tInputTimingData settings = counted(4, 2);
    timing.getTimingSignals() = {};
    spoil(settings, timing.getTimingSignals());
    EXPECT_EQ(commit(settings), kBadState);
    dispatcher.getSlot(9).notifyFirstListener();
    EXPECT_FALSE(timing.hasSource9Fired());
    EXPECT_EQ(bus->getAIEngine(status)->useCount, 0u);
  }
}

TEST_F(InputTiming, DisarmsWhenTheTimerDoesNotFollow) {
  ASSERT_EQ(commit(counted(4, 2)), kSuccess);
  board.stickLow(kEngine.base + 0x40, 1 << 16);
  timing.arm(status);
  EXPECT_EQ(status.getCode(), kTimerResetTimeout);
  EXPECT_EQ(enabledSources(), 0u);
}

TEST_F(InputTiming, CountsTheSamplesOfEachKindOfRun) {
  run(clocked());
  EXPECT_EQ(countAfter(7), 7u);
  end();

  run(counted(5));
  EXPECT_EQ(countAfter(3), 3u);
  EXPECT_FALSE(timing.hasSource9Fired());
  EXPECT_EQ(countAfter(9), 5u);
  EXPECT_TRUE(timing.hasSource9Fired());
  end();

  tInputTimingData repeating = counted(5);
  repeating.continuous = 1;
  run(repeating);
  EXPECT_EQ(countAfter(12), 12u);
}

TEST_F(InputTiming, FindsTheReferenceTriggerAcrossAWrapOfTheWaitCounter) {
  run(counted(4, 3));
  u64 position = 0;
  EXPECT_FALSE(timing.waitForAcquisitionStart(5, position, status));
  EXPECT_EQ(countAfter(0), 5u);

  engine.waitCount = 0xFFFFFFFF;
  hosted::advance(3 * kPeriod);
  engine.referenceTrigger();
  EXPECT_TRUE(timing.waitForAcquisitionStart(5, position, status));
  EXPECT_EQ(position, 0x100000002u + 3);
  EXPECT_EQ(countAfter(10), position + 4);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(InputTiming, CanWaitForTheFirstClockAfterTheTrigger) {
  tInputTimingData settings = counted(40, 1);
  settings.word14 = 1;
  run(settings);
  hosted::advance(2 * kPeriod);
  engine.referenceTrigger();
  u64 position = 0;
  EXPECT_FALSE(timing.waitForAcquisitionStart(0, position, status));
  EXPECT_TRUE(timing.waitForAcquisitionStart(5, position, status));
  hosted::advance(5 * kPeriod);
  EXPECT_EQ(dispatcher.getSlot(12).getSecondCallCount(), 1u);
}

// The trigger turns the sample clock on for one interrupt; a run that ends before that clock turns it off again.
TEST_F(InputTiming, ARunEndedBetweenTheTriggerAndItsFirstClockLeavesTheSampleClockOff) {
  tInputTimingData settings = counted(40, 1);
  settings.word14 = 1;
  run(settings);
  hosted::advance(2 * kPeriod);
  engine.referenceTrigger();
  hosted::advance(kPeriod / 4);
  ASSERT_EQ(dispatcher.getSlot(11).getSecondCallCount(), 1u);
  ASSERT_EQ(dispatcher.getSlot(12).getSecondCallCount(), 0u);
  end();
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(enabledSources(), 0u);
}

TEST_F(InputTiming, EndsAWaitWithTheOverflowOrTheAbort) {
  run(counted(4, 3));
  u64 position = 0;
  tStatus2 overflowed;
  timing.setWaitTimeoutIsError(true, status);
  EXPECT_FALSE(timing.waitForAcquisitionStart(1, position, overflowed));
  EXPECT_EQ(overflowed.getCode(), kFIFOOverflow);

  timing.abortWait(status);
  EXPECT_FALSE(timing.waitForAcquisitionStart(kWaitForever, position, status));
  EXPECT_EQ(status.getCode(), kOperationStopped);
  EXPECT_EQ(position, 0u);  // a wait that ends without the start has no count to give

  // The abort ends with its task.
  releaseStatus2(status);
  end();
  run(counted(4, 3));
  // So does the time-out's verdict: in this task a wait that times out is no error.
  EXPECT_FALSE(timing.waitForAcquisitionStart(1, position, status));
  EXPECT_EQ(status.getCode(), kSuccess);
  hosted::advance(3 * kPeriod);
  engine.referenceTrigger();
  EXPECT_TRUE(timing.waitForAcquisitionStart(5, position, status));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(InputTiming, ReportsTheGravestLatchedError) {
  using tModel = model::tAnalogInput;
  struct tCounter : iInterruptListener {
    void onInterrupt() override { ++calls; }
    int calls = 0;
  } scans, conversions;
  timing.setAISource8Listener(&scans, status);
  timing.setSource14Listener(&conversions, status);
  run(clocked());

  for (const auto& [error, code] : {std::pair{0u, kSuccess},
                                    {tModel::kScanOverrun, kScanOverrun},
                                    {tModel::kConversionOverrun, kConversionOverrun},
                                    {tModel::kOverflow, kFIFOOverflow}}) {
    engine.fail(error);
    tStatus2 result;
    timing.checkErrors(result);
    EXPECT_EQ(result.getCode(), code);
  }
  hosted::settle();
  EXPECT_EQ(scans.calls, 1);
  EXPECT_EQ(conversions.calls, 1);
  end();
  EXPECT_EQ(enabledSources(), 0u);
}

TEST_F(InputTiming, PlacesEachSignalOptionInItsOwnField) {
  takeWrites();
  timing.setSignalOptionFields(1, 2, 3, 1, status);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x74, 0x23440)));
  EXPECT_EQ(status.getCode(), kSuccess);

  timing.setSignalOptionFields(0, 0, 0, 4, status);
  EXPECT_EQ(status.getCode(), kBadState);
  EXPECT_THAT(takeWrites(), testing::IsEmpty());
}

TEST_F(InputTiming, ObservesThePLLOnlyUnderAnExternalReference) {
  struct tPLL final : iPLLPrimitive {
    void registerObserver(iPLLObserver* given, tStatus2&) override { observer = given; }
    void enableObserver(iPLLObserver*, tStatus2&) override { switches.push_back(enabled = true); }
    void disableObserver(iPLLObserver*, tStatus2&) override { switches.push_back(enabled = false); }
    void unregisterObserver(iPLLObserver*, tStatus2&) override { observer = nullptr; }
    void route(u32, u32, tStatus2&) override {}
    void routeList(std::span<const tRoute>, tStatus2&) override {}
    u32 readRegister(tStatus2&) override { return 0; }
    bool reserve(iResourceIdentifier*, tStatus2&) override { return true; }
    void release(iResourceIdentifier*, tStatus2&) override {}
    u32 getReservationState(tStatus2&) override { return 0; }
    iPLLObserver* observer = nullptr;
    bool enabled = false;
    std::vector<bool> switches;
  } pll;
  {
    tKRX9InputTimingControllerPrimitive locked(*bus->getAIEngine(status), translator, dispatcher, fifo, &pll, status);
    locked.registerPLLObserver(&notifier, status);
    for (const u32 external : {0, 1}) {
      locked.setTimingSettings({.externalReference = external}, status);
      locked.arm(status);
      EXPECT_EQ(pll.enabled, external != 0);
      locked.disarm(status);
      EXPECT_FALSE(pll.enabled);
    }
    // Without an external reference only the arm switches the observer (off); the disarm leaves it be.
    EXPECT_THAT(pll.switches, ElementsAre(false, true, false));
    pll.observer->onPLLEvent(kPLLUnlocked);
    pll.observer->onPLLEvent(kSuccess);
    EXPECT_THAT(notifier.reports, ElementsAre(kPLLUnlocked, kSuccess));

    locked.registerPLLObserver(nullptr, status);
    EXPECT_EQ(status.getCode(), kBadPointer);
  }
  EXPECT_EQ(pll.observer, nullptr);
}

TEST_F(InputTiming, TheSampleClockAndThePointActionsEachPassTheirOwnParameter) {
  struct tAction final : iSchedulerAction {
    void notify(const u64*, u32 parameter) override { parameters.push_back(parameter); }
    void stop() override {}
    void start() override {}
    std::vector<u32> parameters;
  } clock, point;
  tInputTimingData settings = clocked();
  settings.actionParameter = 0x15;
  timing.setTimingSettings(settings, status);
  timing.setSource12Action(&clock, 0x12, status);
  timing.setAISource13Action(&point, status);
  run(settings);
  hosted::advance(2 * kPeriod);
  end();
  EXPECT_THAT(clock.parameters, ElementsAre(0x12, 0x12));
  EXPECT_THAT(point.parameters, ElementsAre(0x15, 0x15));
}

// The disarm's own steps stop at the first failure; the FIFO adapter is disarmed in any case.
TEST_F(InputTiming, AFailedDisarmStepEndsTheStepsButNotTheFifosDisarm) {
  struct tRefusingPLL final : iPLLPrimitive {
    void registerObserver(iPLLObserver*, tStatus2&) override {}
    void enableObserver(iPLLObserver*, tStatus2&) override {}
    void disableObserver(iPLLObserver*, tStatus2& status) override { setTStatus2(status, kHardwareTimeout); }
    void unregisterObserver(iPLLObserver*, tStatus2&) override {}
    void route(u32, u32, tStatus2&) override {}
    void routeList(std::span<const nQelWendel210::tRoute>, tStatus2&) override {}
    u32 readRegister(tStatus2&) override { return 0; }
    bool reserve(iResourceIdentifier*, tStatus2&) override { return true; }
    void release(iResourceIdentifier*, tStatus2&) override {}
    u32 getReservationState(tStatus2&) override { return 0; }
  } pll;
  constexpr model::tWindow kFifoAdapter = {model::kScanningModuleBase + 0x40, 0x40};
  tKRX9InputTimingControllerPrimitive locked(*bus->getAIEngine(status), translator, dispatcher, fifo, &pll, status);
  locked.registerPLLObserver(&notifier, status);
  locked.setTimingSettings({.externalReference = 1}, status);
  locked.arm(status);
  ASSERT_EQ(status.getCode(), kSuccess);
  board.clearRecord();

  tStatus2 result;
  locked.disarm(result);
  EXPECT_EQ(result.getCode(), kHardwareTimeout);
  EXPECT_THAT(board.writes(kEngine), testing::IsEmpty());
  EXPECT_THAT(board.writes(kFifoAdapter), ElementsAre(W32(0x08, 0x10000), W32(0x0C, 1)));
}

TEST_F(InputTiming, TranslatorReachesTheEnginesOwnFifo) {
  engine.engineFifo = {0x12345678, 0x9ABCDEF0};
  translator.setDataWidth({.sampleBytes = 4}, status);
  EXPECT_EQ(translator.readData32(status), 0x12345678u);
  EXPECT_EQ(translator.readData16(status), 0xDEF0);
  translator.setDataWidth({.sampleBytes = 3}, status);
  EXPECT_EQ(status.getCode(), kBadSelector);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x28, 0x100)));
}

}  // namespace
}  // namespace nQelPellam100
