#include <qel/krx9/resource_names.h>

#include "drivers/resampling/engine_driver.h"
#include "frame/polling.h"
#include "host/jastro_task.h"
#include "model/core/sample.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/jastro_front_end.h"
#include "model/modules/resampling/shared_blocks.h"
#include "model/modules/resampling/shared_errors.h"
#include "model/modules/resampling/table_fifo.h"
#include "model/modules/resampling/task_manager.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "platform/hosted/krx9/recorders.h"
#include "platform/hosted/routing/routing.h"
#include "primitives/channels/resampling/jastro_channel_config.h"
#include "supervisors/channels/resampling_channel_policy.h"
#include "supervisors/timing/resampling_engine_supervisors.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// Jastro is also where the engine-based driver and the primitives that its families share are tested.
namespace nQelVarnel100 {
namespace {

// The framework's numbers for the family's own driver codes, as it sends them.
constexpr u32 kReadFrontEndStatus = 76;
constexpr u32 kReadPowerSupplyFaults = 77;

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlGetEngineIndex = 440;
constexpr u32 kControlGetChannelErrors = 805;
constexpr u32 kControlGetAcquiredCount = 0x68686F6D;         // "hhom"
constexpr u32 kControlWaitForReferenceTrigger = 0x68686F6E;  // "hhon"

using namespace nDriverControl;
using enum hosted::tTaskState;
using model::tTaskManager;
using nPimbrelResourceNames::kKernelTransferResourceName;
using nResourceNames::kSubsystemWithStreamCircuitMappedIO;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kChannelSource[] = "tResamplingVibrexChannelConfigPrimitive";
constexpr char kEngineSource[] = "tResamplingVibrexTimingEnginePrimitive";

constexpr u32 kModule = 0x20000;
constexpr u32 kFrontEnd = kModule + 0x40;
constexpr u32 kTaskManager = kModule + 0x180;

// Of an engine's routable.
constexpr u32 kPauseSignal = 0;
constexpr u32 kStartSignal = 8;
constexpr u32 kSyncSignal = 16;
constexpr u32 kSyncOptionSignal = 17;

struct tSupervisorCalls : tSupervisorFixture {
  using tSupervisorFixture::control;
};

/// A task whose settings a test may change before it first moves.
struct tRun {
  tRun(host::tPluggedModule& module, std::vector<u32> given, u32 synchronizer = 0)
      : module(module),
        channelList(std::move(given)),
        timing(host::resamplingTiming(channelList)),
        settings(host::jastroChannels(module, channelList, synchronizer)) {}

  tStatus2 goTo(hosted::tTaskState state) {
    tStatus2 status;
    if (transfer == nullptr) {
      transfer = host::addResamplingTransfer(task, channelList.size(), status);
      engine = host::addResamplingTiming(module, task, timing, status, engineClass);
      channels = host::addJastroChannels(task, settings, status);
    }
    task.goTo(state, status);
    return status;
  }
  i32 start() { return goTo(kStarted).getCode(); }

  /// Also checks the values.
  i32 read(u32 count = 2) {
    tStatus2 status;
    host::checkAgainstModel(host::readPoints(transfer, channelList, count, status), status, pointsRead);
    pointsRead += count;
    return status.getCode();
  }

  void route(std::vector<tRoute> routes) {
    tStatus2 status;
    task.addRoutes(*hosted::findRoutable(module.guid, 1, status), std::move(routes));
  }

  std::vector<u8> errors(u32 identifier) {
    return tSupervisorCalls::control(*channels, kControlGetChannelErrors, packed(identifier), 4).out;
  }
  std::vector<u8> position() { return tSupervisorCalls::control(*engine, kControlGetAcquiredCount, {}, 8).out; }

  host::tPluggedModule& module;
  const std::vector<u32> channelList;
  tVibrexTimingEngineData timing;
  tJastroChannelConfigSettings settings;
  std::string engineClass = host::resamplingTimingSupervisorClass();
  hosted::tRecordingSchedulerActionSupervisor scheduler;
  hosted::tTask task;
  iPrimitiveSupervisor* transfer = nullptr;
  iPrimitiveSupervisor* engine = nullptr;
  iPrimitiveSupervisor* channels = nullptr;
  u32 pointsRead = 0;
};

class Jastro : public tDeviceFixture {
 protected:
  Jastro() : tDeviceFixture("8673") { EXPECT_EQ(open(), kSuccess); }

  static void wait(u64 microseconds) {
    tStatus2 status;
    sleepFor({microseconds, kMicroseconds}, status);
  }
  model::tAccesses engineWrites() const { return board.writes({kTaskManager, 0x80}); }

  tTaskManager& engine = board.get<tTaskManager>(0);
  model::tClocking& clocking = board.get<model::tClocking>();
  model::tTemperatureSensors& sensors = board.get<model::tTemperatureSensors>();
};

TEST_F(Jastro, TheCompletionInterruptsAreOnFromOpenToClose) {
  EXPECT_THAT(board.writesTo(kTaskManager + 0x2C), ElementsAre(0x20000, 0x2, 0x40000, 0x4, 0x10000, 0x1, 0x80000, 0x8));
  close();
  EXPECT_THAT(board.writesTo(kTaskManager + 0x30), ElementsAre(0x8, 0x1, 0x4, 0x2));

  board.stickHigh(kTaskManager + 0x08, 1 << 2);
  EXPECT_EQ(open(), kHardwareTimeout);
}

TEST_F(Jastro, TwoTasksRunAtOnceAndAThirdIsRefused) {
  tRun first(module, {0, 1});
  tRun second(module, {3}, 3);
  ASSERT_EQ(first.start(), kSuccess);
  ASSERT_EQ(second.start(), kSuccess);
  EXPECT_EQ(tSupervisorCalls::control(*second.engine, kControlGetEngineIndex, {}, 2).out, packed(u16{1}));
  EXPECT_EQ(tRun(module, {2}).start(), kResourceReserved);
  EXPECT_EQ(first.read(), kSuccess);
  EXPECT_EQ(second.read(), kSuccess);

  first.goTo(kInitialized);
  EXPECT_TRUE(clocking.isInUse());
  EXPECT_EQ(second.read(), kSuccess);
  tRun third(module, {2});
  ASSERT_EQ(third.start(), kSuccess);
  EXPECT_EQ(third.read(), kSuccess);
}

TEST_F(Jastro, ATaskIsThisConversationWithItsTaskManager) {
  tRun run(module, {1, 2});
  run.timing.tailBlock = {0x10, 0x1'0054, 0x14, 0x50, 0x19, 0x1C, 0, 2, kDefaultPLLSetting};
  run.timing.referenceMode = 1;
  run.timing.continuous = 0;
  run.timing.totalCount = 100;
  run.timing.pretriggerCount = 10;
  run.timing.preCount = 3;
  run.timing.word2 = 1;
  run.timing.word6 = 2;
  run.route({{6, 5}, {7, 1}, {kPauseSignal, 14}, {kSyncOptionSignal, 1}});
  run.settings.data.head.secondMask = 9;
  const auto step = [&](hosted::tTaskState state) {
    board.clearRecord();
    EXPECT_EQ(run.goTo(state).getCode(), kSuccess);
    return engineWrites();
  };

  EXPECT_THAT(step(kCommitted),
              ElementsAre(W32(0x0C, 8), W32(0x2C, 0x80000), W32(0x54, 0x54), W32(0x10, 0x10), W32(0x14, 0x14),
                          W32(0x50, 0x50), W32(0x18, 0x18), W32(0x1C, 0x1C), W32(0x40, 12), W32(0x34, 0x2F),
                          W32(0x3C, 96), W32(0x24, 2), W32(0x2C, 0x6000600), W32(0x38, 0xA10C104C), W32(0x24, 1),
                          W32(0x24, 0x10000), W32(0x00, 6), W32(0x04, 9), W32(0x0C, 1), W32(0x2C, 0x10000)));
  EXPECT_THAT(step(kStarted), ElementsAre(W32(0x24, 2), W32(0x2C, 0x6000600), W32(0x2C, 0x100010),
                                          W32(0x2C, 0x20002000), W32(0x2C, 0x1000100), W32(0x2C, 0x400040),
                                          W32(0x0C, 2), W32(0x2C, 0x20000), W32(0x24, 0x20000)));
  board.clearRecord();
  run.goTo(kConnected);
  EXPECT_THAT(board.writesTo(kTaskManager + 0x0C), ElementsAre(4, 8));
  EXPECT_THAT(board.writesTo(kTaskManager + 0x00), ElementsAre(0));
  EXPECT_EQ(engine.interrupts.enabled(), 0xFu);
}

// The first two engine words are written at every commit, the other counts only when they change.
TEST_F(Jastro, ASecondCommitRewritesTheFirstTwoEngineWords) {
  tRun run(module, {1});
  run.timing.tailBlock = {0x10, 0x1'0054, 0x14, 0x50, 0x19, 0x1C, 0, 2, kDefaultPLLSetting};
  ASSERT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
  run.goTo(kConnected);
  board.clearRecord();
  ASSERT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
  EXPECT_THAT(board.writesTo(kTaskManager + 0x54), ElementsAre(0x54));
  EXPECT_THAT(board.writesTo(kTaskManager + 0x10), ElementsAre(0x10));
  EXPECT_THAT(board.writesTo(kTaskManager + 0x14), IsEmpty());
}

// A pause source is switched in only for a task that may pause; the other switches are those of a plain run.
TEST_F(Jastro, APauseRouteOfATaskThatCannotPauseLeavesThePauseSwitchOpen) {
  tRun run(module, {1});
  run.timing.word2 = 0;
  run.route({{kPauseSignal, 14}});
  board.clearRecord();
  ASSERT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
  EXPECT_THAT(board.writesTo(kTaskManager + 0x34), ElementsAre(0x10));
}

TEST_F(Jastro, TheUpdateIsRequestedBeforeEachChannelWord) {
  tRun run(module, {0, 3});
  tJastroChannelEntry& last = run.settings.data.entries[1];
  last.channelConfiguration = 12;
  last.coupling = 1;
  last.switchS = 1;
  last.entryWord1 = 1;
  last.calibrationB = -1;
  board.clearRecord();
  ASSERT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
  const u32 range = module.caps.ranges.front().code;
  EXPECT_THAT(board.writes({kFrontEnd, 0x20}),
              ElementsAre(W32(0x1C, 1), W32(0x00, 0xC8 | range), W32(0x10, 4), W32(0x1C, 1), W32(0x0C, 0x70 | range)));
  EXPECT_THAT(board.writes({kModule + 0x630, 8}), ElementsAre(W32(0, 0x800000), W32(4, 0x1FFFFFF)));
}

TEST_F(Jastro, ASwitchThatIsNeitherOnNorOffEndsTheCommitBeforeItsChannelWord) {
  tRun run(module, {0, 1});
  run.settings.data.entries[1].switchS = 2;
  board.clearRecord();
  EXPECT_EQ(run.goTo(kCommitted).getCode(), kBadSelector);
  const u32 range = module.caps.ranges.front().code;
  // The second channel's update is requested, but neither its word nor its calibration follows.
  EXPECT_THAT(board.writes({kFrontEnd, 0x20}), ElementsAre(W32(0x1C, 1), W32(0x00, 0xC8 | range), W32(0x1C, 1)));
  EXPECT_THAT(board.writes({kModule + 0x610, 8}), IsEmpty());
}

TEST_F(Jastro, NoFailedCommitKeepsThePLLTheAlarmOrTheChannels) {
  struct tCase {
    i32 code;
    std::function<void(tRun&)> spoil;
  };
  const tCase cases[] = {
      {kTriggerNotSupportedInMode, [](tRun& run) { run.timing.tailBlock.mode = run.timing.softwareTimed = 1; }},
      {kBadState, [](tRun& run) { run.timing.word6 = 3; }},
      {kBadSelector, [](tRun& run) { run.settings.data.entries[0].channel = 4; }},
      {kBadSelector, [](tRun& run) { run.settings.data.entries[0].switchS = 2; }},
      {kBadState, [](tRun& run) { run.settings.data.entries[0].coupling = 2; }},
      {kBadState, [](tRun& run) { run.settings.data.entries[0].range = {}; }},
      {kBadSelector, [](tRun& run) { run.settings.data.channelRecords[0].index = 4; }},
      {kHandshakeTimeout, [&](tRun&) { engine.interrupts.withheld = tTaskManager::kUncommit; }},
      {kHandshakeTimeout, [&](tRun&) { engine.interrupts.withheld = tTaskManager::kCommit; }},
      {kFIFOTimeout, [&](tRun&) { board.get<model::tTableFifo>().stuckFlushing = true; }},
      {kPLLLockTimeout,
       [&](tRun& run) {
         run.timing.externalReference = 1;
         clocking.backplaneClockPresent = false;
       }},
  };
  for (const tCase& row : cases) {
    SCOPED_TRACE(&row - cases);
    {
      tRun run(module, {0});
      row.spoil(run);
      EXPECT_EQ(run.goTo(kCommitted).getCode(), row.code);
      EXPECT_FALSE(clocking.isInUse());
      EXPECT_FALSE(sensors.isAlarmEnabled(0));
    }
    engine.interrupts.withheld = 0;
    board.get<model::tTableFifo>().stuckFlushing = false;
    clocking.backplaneClockPresent = true;

    // A use that was kept would refuse the other reference, and one given back twice would never end.
    tRun next(module, {0});
    next.timing.externalReference = 1;
    ASSERT_EQ(next.start(), kSuccess);
    EXPECT_TRUE(sensors.isAlarmEnabled(0));
    next.goTo(kInitialized);
    EXPECT_FALSE(clocking.isInUse());
  }
}

TEST_F(Jastro, AFailedCommitLeavesTheOtherTaskItsPLLAndItsAlarm) {
  tRun running(module, {0});
  ASSERT_EQ(running.start(), kSuccess);
  tRun badChannel(module, {1}, 1);
  badChannel.settings.data.entries[0].channel = 4;
  board.clearRecord();
  EXPECT_EQ(badChannel.start(), kBadSelector);
  EXPECT_THAT(board.writes({kFrontEnd, 0x20}), IsEmpty());
  badChannel.goTo(kInitialized);

  tRun otherClock(module, {1}, 1);
  otherClock.timing.externalReference = 1;
  EXPECT_EQ(otherClock.start(), kPropertyConflict);
  EXPECT_TRUE(clocking.isInUse());
  EXPECT_TRUE(sensors.isAlarmEnabled(0));
}

TEST_F(Jastro, EachHandshakeThatFailsHasItsOwnError) {
  tRun run(module, {0});
  // The engine's commit gives the uncommit command alone.
  engine.interrupts.withheld = tTaskManager::kUncommit;
  EXPECT_THAT(run.goTo(kStarted), FailsAt(kHandshakeTimeout, kChannelSource, 460));
  engine.interrupts.withheld = tTaskManager::kCommit;
  EXPECT_THAT(run.goTo(kStarted), FailsAt(kHandshakeTimeout, kChannelSource, 441));
  engine.interrupts.withheld = tTaskManager::kReset;
  EXPECT_THAT(run.goTo(kStarted), FailsAt(kHandshakeTimeout, kChannelSource, 480));
  // No run has begun, so there is no stop to wait for.
  engine.interrupts.withheld = tTaskManager::kStop;
  EXPECT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
  ASSERT_EQ(run.start(), kSuccess);
  EXPECT_THAT(run.goTo(kCommitted), FailsAt(kHandshakeTimeout, kChannelSource, 647));

  board.stickLow(kTaskManager + 0x28, 1 << 30);
  EXPECT_THAT(run.goTo(kArmed), FailsAt(kInvalidConfiguration, kEngineSource, 97));
}

TEST_F(Jastro, OutsideSignalsSynchronizeAndStartTheEngine) {
  tRun run(module, {0});
  run.route({{kSyncSignal, 4}, {kStartSignal, 5}});
  EXPECT_THAT(run.goTo(kArmed), FailsAt(kEngineNotRunning, kEngineSource, 102));
  engine.synchronize();
  ASSERT_EQ(run.start(), kSuccess);
  EXPECT_EQ(engine.state, tTaskManager::kWaitingForStart);
  engine.startTrigger();
  EXPECT_EQ(run.read(), kSuccess);
}

TEST_F(Jastro, AReferenceRunCountsItsSamplesAndHaltsItsChannelsOnce) {
  tRun run(module, {0});
  run.timing.referenceMode = 1;
  run.timing.continuous = 0;
  run.timing.pretriggerCount = 4;
  run.timing.totalCount = 3;
  run.settings.data.head.abortMaskMode = 1;
  run.settings.data.head.abortMask = 0xFFFFF;
  ASSERT_EQ(run.start(), kSuccess);
  wait(2500);
  EXPECT_EQ(run.position(), packed(u64{2}));
  wait(4000);
  EXPECT_EQ(run.position(), packed(u64{6}));

  engine.referenceTrigger();
  EXPECT_EQ(tSupervisorCalls::control(*run.engine, kControlWaitForReferenceTrigger, packed(i32{100}), 12).out,
            packed(u32{0}, u64{6}));
  board.clearRecord();
  wait(10'000);
  EXPECT_EQ(run.position(), packed(u64{9}));
  EXPECT_THAT(board.writesTo(kTaskManager + 0x4C), ElementsAre(0x3FFFF));
  run.goTo(kCommitted);
  EXPECT_THAT(board.writesTo(kTaskManager + 0x0C), ElementsAre(4));
}

TEST_F(Jastro, AFaultReachesTheRunningReader) {
  const std::pair<i32, std::function<void()>> cases[] = {
      {kPLLUnlocked, [&] { clocking.fail(model::tClocking::kLockLost); }},
      {kConversionOverrun, [&] { engine.interrupts.raise(tTaskManager::kEngineError); }},
      {kFIFOOverflow, [&] { wait(2'000'000); }},
      // A shared error is told as an overflow and then as an underflow, and the reader keeps the last.
      {kOutputUnderflow, [&] { board.get<model::tSharedErrors>().fail(1); }},
  };
  for (const auto& [code, cause] : cases) {
    tRun run(module, {0});
    run.timing.timingPart.sharedErrorMask = 1;
    ASSERT_EQ(run.start(), kSuccess);
    ASSERT_EQ(run.read(), kSuccess);
    cause();
    hosted::settle();
    EXPECT_EQ(run.read(), code);
  }
}

// Once the engine is disarmed, a change of the PLL is no longer the run's: the reader only waits.
TEST_F(Jastro, AFaultAfterDisarmDoesNotReachTheReader) {
  tRun run(module, {0});
  ASSERT_EQ(run.start(), kSuccess);
  ASSERT_EQ(run.read(), kSuccess);
  ASSERT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
  clocking.fail(model::tClocking::kLockLost);
  hosted::settle();
  EXPECT_EQ(run.read(), kOperationTimeout);
}

TEST_F(Jastro, CountedEventsReachTheSchedulerActionFromArmToDisarm) {
  constexpr u32 kSchedulerID = 7;
  for (const i32 mode : {2, 0}) {
    tRun run(module, {0});
    run.task.addPeer(kSchedulerID, run.scheduler);
    run.settings.common.timingPeerID = kSchedulerID;
    run.settings.common.timingLinkMode = 1;
    run.settings.data.head.eventMode = mode;
    if (mode == 0) {
      EXPECT_THAT(run.goTo(kArmed), FailsAt(kBadState, kChannelSource, 182));
      continue;
    }
    for (const hosted::tTaskState state : {kArmed, kStarted, kCommitted}) {
      ASSERT_EQ(run.goTo(state).getCode(), kSuccess);
      engine.interrupts.raise(tTaskManager::kSecondCountedEvent | tTaskManager::kSampleClock);
      hosted::settle();
    }
    EXPECT_THAT(run.scheduler.action().calls(), ElementsAre("start", "notify 0", "notify 1", "stop"));
  }
}

TEST_F(Jastro, ATaskTakesOnlyItsOwnChannelErrors) {
  tRun run(module, {0, 2});
  auto& flags = board.get<model::tChannelErrors>().flags;
  flags[1] = 0xF;
  ASSERT_EQ(run.start(), kSuccess);
  EXPECT_EQ(flags[1], 0xAu);

  // The first and the fourth register latch the same kind.
  flags[0] = 0x3;
  flags[3] = 0x4;
  EXPECT_EQ(run.errors(0x2174), packed(u32{0x5}));
  EXPECT_EQ(run.errors(0x2174), packed(u32{0}));
  EXPECT_EQ(flags[0], 0x2u);
  const auto query = [&](u32 outSize) {
    return tSupervisorCalls::control(*run.channels, kControlGetChannelErrors, packed(u32{1}), outSize).status.getCode();
  };
  EXPECT_EQ(query(4), kNotSupported);
  EXPECT_EQ(query(0), kBadPointer);
}

TEST_F(Jastro, TheTemperatureAlarmFiresIsTakenAndFiresAgain) {
  tRun run(module, {0, 2});
  ASSERT_EQ(run.start(), kSuccess);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(run.errors(kOverTemperatureError), packed(u32{0}));
    sensors.setTooHot(1, true);
    hosted::settle();
    sensors.setTooHot(1, false);
    EXPECT_EQ(run.errors(kOverTemperatureError), packed(u32{0x5}));
  }
}

TEST_F(Jastro, TheConciergeReservesTheTransferOfTheTasksOwnEngine) {
  tRun other(module, {0});
  ASSERT_EQ(other.goTo(kReserved).getCode(), kSuccess);
  tRun run(module, {1});
  run.engineClass = "tMorvikVibrexTimingEngineSupervisor";
  ASSERT_EQ(run.goTo(kReserved).getCode(), kSuccess);
  iConciergeSupervisor& concierge = *objectCast<iConciergeSupervisor>(run.engine);
  const auto codeOf = [&](auto operation, const iResourceIdentifier& identifier) {
    tStatus2 status;
    (concierge.*operation)(identifier, status);
    return status.getCode();
  };
  const auto reserve = &iConciergeSupervisor::reserveResource;
  const auto release = &iConciergeSupervisor::releaseResource;
  const tGeneralIdentifier transfer = module.identifier(kKernelTransferResourceName);
  const tGeneralIdentifier window = module.identifier(kSubsystemWithStreamCircuitMappedIO);

  EXPECT_EQ(codeOf(&iConciergeSupervisor::getResource, transfer), kResourceNotReserved);
  EXPECT_EQ(codeOf(&iConciergeSupervisor::getResource, module.identifier("tEEPROM")), kBadSelector);
  EXPECT_EQ(codeOf(reserve, module.identifier("tEEPROM")), kBadState);
  EXPECT_EQ(codeOf(reserve, tNumberIdentifier()), kBadCast);
  EXPECT_EQ(codeOf(reserve, module.identifier(kKernelTransferResourceName, 9)), kDeviceNotAvailable);
  ASSERT_EQ(codeOf(reserve, transfer), kSuccess);
  ASSERT_EQ(codeOf(reserve, window), kSuccess);
  EXPECT_EQ(codeOf(reserve, transfer), kResourceReserved);

  tStatus2 status;
  EXPECT_EQ(hosted::recordOf(*objectCast<iKernelTransferResource>(concierge.getResource(transfer, status))).transfer,
            (tTransferDescriptor{.dmaChannel = 1,
                                 .word4 = 0,
                                 .streamCircuit = 1,
                                 .word12 = 0,
                                 .word16 = 0,
                                 .deviceParameter = 256,
                                 .streamParameter = 256,
                                 .isInput = 1,
                                 .inputMask = 0xFFFFFFFF,
                                 .word32 = 0}));
  const u64 bar = hosted::recordOf(get<iMappedIOResource>(nResourceNames::kDMAMappedIO)).address - 0x4000;
  EXPECT_EQ(hosted::recordOf(*objectCast<iMappedIOResource>(concierge.getResource(window, status))),
            (hosted::tMappedIORecord{bar + 0x27000, 0x1000, {1, 0xC00, 0x90}, 4, 1}));

  EXPECT_EQ(codeOf(release, transfer), kSuccess);
  EXPECT_EQ(codeOf(release, transfer), kResourceNotReserved);
  EXPECT_EQ(codeOf(release, window), kSuccess);
}

TEST_F(Jastro, AHoldOffIsLongerAfterACommitThatSwitchedThePLL) {
  using tHoldOff = tHoldOffEngineSupervisor<tResamplingVibrexTimingEnginePrimitive>;
  tVibrexTimingEngineSettings settings;
  settings.data = host::resamplingTiming({0});
  settings.parameters.identifier = module.identifier("AITimingController");
  tStatus2 status;
  tHoldOff supervisor("tTest", tHoldOff::kPeerRequired);
  hosted::tTask task;
  task.add(supervisor, settings, status);
  task.goTo(kLinked, status);
  EXPECT_EQ(status.getCode(), kBadState);

  releaseStatus2(status);
  settings.parameters.secondPeerID = 3;
  settings.setRuntimePrimitiveID(3, status);
  tHoldOff linked("tTest", tHoldOff::kPeerRequired);
  hosted::tTask own;
  own.add(linked, settings, status);
  linked.setHoldOffIntervals(20'000, 300'000, status);
  for (const u64 expected : {300, 20}) {
    own.goTo(kCommitted, status);
    tPreciseTimer watch(1_s, true);
    own.goTo(kArmed, status);
    EXPECT_NEAR(watch.getElapsedTime(kMilliseconds), expected, 5);
    own.goTo(kConnected, status);
  }
  EXPECT_EQ(status.getCode(), kSuccess);

  // Until they are set, both intervals are 0: after a new source for the PLL, and after the same one.
  own.goTo(kInitialized, status);
  settings.data.externalReference = 1;
  tHoldOff unset("tTest", tHoldOff::kPeerRequired);
  hosted::tTask third;
  third.add(unset, settings, status);
  for (int round = 0; round < 2; ++round) {
    third.goTo(kCommitted, status);
    tPreciseTimer watch(1_s, true);
    third.goTo(kArmed, status);
    EXPECT_LT(watch.getElapsedTime(kMilliseconds), 5u) << round;
    third.goTo(kConnected, status);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

// The engine must not see the arm before the hold-off that the commit started is over.
TEST_F(Jastro, AnArmReachesTheEngineOnlyOnceTheHoldOffIsOver) {
  using tHoldOff = tHoldOffEngineSupervisor<tResamplingVibrexTimingEnginePrimitive>;
  tVibrexTimingEngineSettings settings;
  settings.data = host::resamplingTiming({0});
  settings.parameters.identifier = module.identifier("AITimingController");
  settings.parameters.secondPeerID = 3;
  tStatus2 status;
  settings.setRuntimePrimitiveID(3, status);
  tHoldOff supervisor("tTest", tHoldOff::kPeerRequired);
  hosted::tTask task;
  task.add(supervisor, settings, status);
  supervisor.setHoldOffIntervals(20'000, 20'000, status);
  task.goTo(kCommitted, status);
  ASSERT_EQ(status.getCode(), kSuccess);

  const hosted::tTime committed = hosted::now();
  std::optional<hosted::tTime> firstWrite;
  board.observe([&](const model::tAccess& access) {
    const bool toAnEngine = access.offset >= kTaskManager && access.offset < kTaskManager + 0x100;
    if (access.direction == model::tDirection::kWrite && toAnEngine && !firstWrite) firstWrite = hosted::now();
  });
  task.goTo(kArmed, status);
  board.observe({});
  EXPECT_EQ(status.getCode(), kSuccess);
  ASSERT_TRUE(firstWrite.has_value());
  EXPECT_GE(*firstWrite - committed, std::chrono::milliseconds(20));
}

TEST_F(Jastro, TheSelfTestFindsEachFault) {
  u32& identification = board.get<model::tCommonBlock>().identification;
  u32& diagnostics = board.get<model::tJastroFrontEnd>().diagnostics;
  u32& supply = board.get<model::tPowerSupplyMonitor>().faults;
  const std::tuple<u32&, u32, i32> cases[] = {{identification, 1, kSelfTestFailed},
                                              {identification, 1 << 16, kSelfTestFailed},
                                              {diagnostics, 2, kConverterFault},
                                              {diagnostics, 4, kSuccess},
                                              {supply, 8, kPowerSupplyFault}};
  for (const auto& [word, bits, code] : cases) {
    word ^= bits;
    EXPECT_EQ(codeOf(kSelfTest), code);
    word ^= bits;
  }
  board.stickLow(kModule + 0x0C, 1 << 31);
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
}

TEST_F(Jastro, AnswersWithItsDiagnosticsAndSupplyFaultsWhileOpen) {
  board.get<model::tJastroFrontEnd>().diagnostics = 0x1234;
  board.get<model::tPowerSupplyMonitor>().faults = 0x11;
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 4), kSuccess);
  EXPECT_EQ(reply, packed(u32{0x1234}));
  for (const auto& [clear, faults] : {std::pair{0u, 0x11u}, {1u, 0x11u}, {0u, 0u}}) {
    EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(clear), 4), kSuccess);
    EXPECT_EQ(reply, packed(faults));
  }

  close();
  board.clearRecord();
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 3), kBadState);
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(u16{1}), 4), kBadState);
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(u32{1})), kBadState);
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 4), kBadPointer);
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(u32{1}), 4), kBadPointer);
  EXPECT_THAT(board.accesses(), IsEmpty());
}

TEST_F(Jastro, ACloseSwitchesOffTheAlarmOfAChannelPrimitiveThatIsStillCommitted) {
  tStatus2 status;
  tJastroChannelConfigPrimitive& channels =
      *get<tPrimitivePool<tJastroChannelConfigPrimitive>>("ChannelInterface").getPrimitive();
  channels.setChannelSettings(host::jastroChannels(module, {0}).data, status);
  channels.commit(status);
  ASSERT_TRUE(sensors.isAlarmEnabled(0));
  EXPECT_EQ(close(), kSuccess);
  EXPECT_FALSE(sensors.isAlarmEnabled(0));
}

// An abort's stop completion is reported as the end of the abort; a later run's plain stop is not.
TEST_F(Jastro, OnlyTheStopOfAnAbortIsReportedAsItsEnd) {
  struct tObserver : iHardwareEventObserver {
    void onError(i32) override {}
    void onNotice(i32) override {}
    void onAbortComplete() override { ++aborts; }
    int aborts = 0;
  } observer;
  tStatus2 status;
  tJastroChannelConfigPrimitive& channels =
      *get<tPrimitivePool<tJastroChannelConfigPrimitive>>("ChannelInterface").getPrimitive();
  channels.setChannelSettings(host::jastroChannels(module, {0}).data, status);
  channels.setListener(&observer, status);
  channels.commit(status);
  channels.arm(status);
  channels.abort(status);
  wait(100);  // for the stop to complete
  channels.disarm(status);
  EXPECT_EQ(observer.aborts, 1);

  channels.resetTask(status);
  channels.arm(status);
  channels.disarm(status);
  channels.uncommit(status);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(observer.aborts, 1);
  channels.clearListener(status);
}

// The channel masks are taken back even by an uncommit that comes after a failure.
TEST_F(Jastro, AnUncommitAfterAFailureStillClearsTheChannelMasks) {
  tStatus2 status;
  tJastroChannelConfigPrimitive& channels =
      *get<tPrimitivePool<tJastroChannelConfigPrimitive>>("ChannelInterface").getPrimitive();
  tJastroChannelConfigData settings = host::jastroChannels(module, {0, 1}).data;
  settings.head.secondMask = 9;
  channels.setChannelSettings(settings, status);
  channels.commit(status);
  ASSERT_EQ(status.getCode(), kSuccess);
  board.clearRecord();

  tStatus2 failed;
  setTStatus2(failed, kBadState);
  channels.uncommit(failed);
  EXPECT_THAT(engineWrites(), ElementsAre(W32(0x00, 0), W32(0x04, 0)));
  EXPECT_EQ(failed.getCode(), kBadState);
  channels.uncommit(status);
}

// After a reference trigger that the engine never reported, its counting state explains no position.
TEST_F(Jastro, ACountingEngineWhoseReferenceTriggerWentUnheardHasNoPosition) {
  tRun run(module, {0});
  run.timing.referenceMode = 1;
  run.timing.continuous = 0;
  run.timing.pretriggerCount = 4;
  run.timing.totalCount = 100;
  ASSERT_EQ(run.start(), kSuccess);
  wait(6500);
  ASSERT_EQ(engine.state, tTaskManager::kWaitingForReference);
  engine.interrupts.withheld = tTaskManager::kReferenceTrigger;
  engine.referenceTrigger();
  ASSERT_EQ(engine.state, tTaskManager::kCounting);
  EXPECT_EQ(tSupervisorCalls::control(*run.engine, kControlGetAcquiredCount, {}, 8).status.getCode(),
            kUnexpectedEngineState);
}

using JastroThreaded = Jastro;

// A wake-up from elsewhere ends a command's wait as if its interrupt had come.
TEST_F(JastroThreaded, AWakeUpEndsTheWaitOfACommand) {
  tStatus2 status;
  tJastroChannelConfigPrimitive& channels =
      *get<tPrimitivePool<tJastroChannelConfigPrimitive>>("ChannelInterface").getPrimitive();
  channels.setChannelSettings(host::jastroChannels(module, {0}).data, status);
  engine.interrupts.withheld = tTaskManager::kCommit;
  const auto before = hosted::now();
  hosted::tThread other([&] {
    tStatus2 own;
    sleepFor(50_ms, own);
    channels.signalEvents(own);
  });
  channels.commit(status);
  other.join();
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_LT(hosted::now() - before, std::chrono::seconds(1));
  channels.uncommit(status);
}

}  // namespace
}  // namespace nQelVarnel100
