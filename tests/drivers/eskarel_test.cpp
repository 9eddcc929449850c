/*
 * Drives an opened Eskarel module on a model board through the states of a task and checks
 * register writes, status codes and the state of the modelled PLL and engine. Most tests change
 * the fixture's input settings, let run() build a new task and take it to a state, then plant a
 * fault or move the hosted clock and look at the result. Others skip the task and use driver
 * control codes, calibration sources, routables or the close. A last fixture opens a simulated
 * module and checks that its timing does not wait for hardware.
 */
#include <qel/resources/supported_actions.h>

#include "drivers/resampling/eskarel_driver.h"
#include "drivers/routing/device_node.h"
#include "frame/device_codes.h"
#include "host/eskarel_task.h"
#include "model/accessories/port.h"
#include "model/controller/endpoint.h"
#include "model/modules/common_block.h"
#include "model/modules/eskarel/acquisition_engine.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/table_fifo.h"
#include "model/recipes/chips.h"
#include "model/recipes/eskarel_board.h"
#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "platform/hosted/routing/routing.h"
#include "primitives/timing/eskarel_timing_controller.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace host {
namespace {

// The framework's numbers for the family's own driver codes, as it sends them.
constexpr u32 kConfigurePLL = 80;
constexpr u32 kSetCalibrationDuties = 82;

using namespace nDriverControl;
using namespace std::chrono_literals;
using enum hosted::tTaskState;
using model::tClocking;
using model::tEskarelEngine;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kModule = model::kEskarelModuleBase;
// The engine's command register is also the base of the window that the tests pass to writes(),
// whose matchers count offsets from the window's start: W32(0x00, 2) is a write to this register.
constexpr u32 kEngineCommand = kModule + 0x700;

// The order of the members matters. The initializers of input use status, so status is declared
// before it, and task comes after action, so the task is destroyed first while the peer it was
// given still exists. The member initializers run before the constructor's body, so input is built
// from a module that is not open yet.
class Eskarel : public tDeviceFixture {
 protected:
  Eskarel() : tDeviceFixture("8529") { EXPECT_EQ(open(), kSuccess); }

  /// Takes a new task with the present settings up to a state.
  tStatus2 run(hosted::tTaskState state) {
    // Hides the member of the same name, so an error left by an earlier step cannot leak into this
    // run's result.
    tStatus2 status;
    // Destroys the previous task before the new one is built, so two tasks never hold the module
    // at once. Whatever transfer pointed to in the old task must not be used after this.
    task.emplace();
    // A new task knows no peers, so the action is added each time. It has no effect on the
    // settings until a test names kActionID in timingPeerID or linkPeerID.
    task->addPeer(kActionID, action);
    transfer = input.addTo(*task, status);
    // Building the task is left out of the record: after run(), the board shows only the accesses
    // of the state changes.
    board.clearRecord();
    task->goTo(state, status);
    return status;
  }
  i32 read() {
    tStatus2 status;
    // Reads one point from the two channels that input was built with, through the transfer of the
    // latest run, so a task must exist.
    readPoints(transfer, {2, 5}, 1, status);
    return status.getCode();
  }
  iPrimitiveInterface5& source(i32 number) {
    return *get<nQelBaskel100::tPrimitivePool<iPrimitiveInterface5>>("CalSource", number).getPrimitive();
  }

  static constexpr u32 kActionID = 9;
  tClocking& pll = board.get<tClocking>();
  tEskarelEngine& engine = board.get<tEskarelEngine>();
  tStatus2 status;
  tEskarelInput input{module, tInputMode::kSinglePoint, {2, 5}, status};
  hosted::tRecordingSchedulerActionSupervisor action;
  std::optional<tTask> task;
  iPrimitiveSupervisor* transfer = nullptr;
};

TEST_F(Eskarel, OpenConnectsTheControllerAndProgramsThePLL) {
  const model::tAccesses controller = board.writes({.base = model::kControllerBase, .size = 0x200});
  const tAccessMatcher lines[] = {W8(0xCF, 39), W8(0xCE, 1), W8(0xD0, 40), W8(0xCE, 3)};
  // Finds the four writes only if they are adjacent and in this order; other controller writes may
  // come before or after them. A search without a match gives an empty range, hence the comparison
  // of its size with 0.
  EXPECT_NE(std::ranges::search(controller, lines, [](auto access, auto line) { return testing::Value(access, line); })
                .size(),
            0u);
  EXPECT_EQ(pll.setting(), 0x8D8u);
  EXPECT_EQ(codeOf(kConfigurePLL, packed(u32{1})), kNotSupported);

  pll.fail(tClocking::kFaultBit6);
  EXPECT_TRUE(module.selfTest(status)) << "the self-test does not ask the PLL";
  EXPECT_EQ(status.getCode(), kSuccess);
  // Only the low half, the model number, is foreign here. It shows that the self-test can fail
  // while the PLL fault, still planted, did not make it fail.
  board.get<model::tCommonBlock>().identification = 0x3A228673;
  EXPECT_FALSE(module.selfTest(status));
  EXPECT_EQ(status.getCode(), kSelfTestFailed);
}

TEST_F(Eskarel, AnAccessoryChangeOrAPowerTripReachesTheRunningTask) {
  // The port belongs to the board and outlives each task. Nothing unplugs the accessory between
  // the rounds, so the loss of power is tested with the accessory from the first round still
  // plugged.
  model::tAccessoryPort& port = board.get<model::tAccessoryPort>();
  const std::pair<std::function<void()>, i32> changes[] = {{[&] { port.plug(); }, kAccessoryChanged},
                                                           {[&] { port.setPowerGood(false); }, kAccessoryAbsent}};
  for (const auto& [change, code] : changes) {
    ASSERT_EQ(run(kStarted).getCode(), kSuccess);
    change();
    // Moves the hosted clock on before reading, to give the driver time to notice the change; the
    // reader then gets the code.
    hosted::advance(500ms);
    EXPECT_EQ(read(), code);
    task.reset();
  }
}

TEST_F(Eskarel, CommitProgramsTheListsAndTheEngine) {
  input.channels.data.entryGroups[2].append({.word0 = 3, .byte0 = 0x35, .word1 = 1, .word2 = 6});
  tEskarelTimingData& timing = input.timing.data;
  // The fields get different numbers so that the writes show where each one goes. The word
  // 0x80009, for example, carries 8 in its upper half and 9 in its lower, the values of tail8 and
  // tail9.
  timing.tail2 = 2, timing.tail3 = 3, timing.tail4 = 4, timing.tail5 = 5, timing.tail6 = 6, timing.tail8 = 8;
  timing.tail9 = 9, timing.tail10 = 10, timing.tail11 = 11, timing.tail12 = 12, timing.tail13 = 1, timing.tail15 = 15;
  ASSERT_EQ(run(kCommitted).getCode(), kSuccess);
  // ElementsAre demands exactly these writes in this order within the 0x200 bytes, so a write
  // added to the commit, or two that change places, fails here.
  EXPECT_THAT(
      board.writes({kEngineCommand, 0x200}),
      ElementsAre(W32(0x1C, 1), W32(0x00, 2), W32(0x40, 0x30), W32(0x40, 0xC0015016), W32(0x4C, 0x80000030),
                  W32(0x00, 0x100020), W32(0x04, 15), W32(0x10, 4), W32(0x14, 2), W32(0x18, 0x50000),
                  W32(0x18, 0x50006), W32(0x100, 0x80009), W32(0x104, 11), W32(0x108, 10), W32(0x188, 0x30C901)));
  EXPECT_THAT(board.writesTo(model::kControllerBase + 0x270 + 0x34), ElementsAre(3));
}

TEST_F(Eskarel, EveryChannelNeedsAListOfAtMostEightEntries) {
  auto& lists = input.channels.data.entryGroups;
  // Eight entries is the last length accepted and nine the first refused. List 0 is checked
  // although the task uses channels 2 and 5.
  lists[0].resize(8);
  EXPECT_EQ(run(kCommitted).getCode(), kSuccess);
  lists[0].resize(9);
  EXPECT_EQ(run(kCommitted).getCode(), kBadState);
  // An empty list is accepted. List 8 would be too long, but only lists 0 to 7 count, so this
  // commit succeeds; with seven lists in all it is refused.
  lists[0].clear();
  lists.resize(9);
  lists[8].resize(9);
  EXPECT_EQ(run(kCommitted).getCode(), kSuccess) << "a surplus list is not looked at";
  lists.resize(7);
  EXPECT_EQ(run(kCommitted).getCode(), kBadState);
  // Speaks for the last run alone, since run() clears the record: the missing list is found before
  // anything is written to the engine.
  EXPECT_THAT(board.writes({kEngineCommand, 0x100}), IsEmpty());
}

TEST_F(Eskarel, NoFailedCommitKeepsThePLL) {
  tEskarelTimingData& timing = input.timing.data;
  // The failed task still exists while the PLL is checked, so the PLL must have been released by
  // the failing commit itself and not by the task's destruction. The status is returned for a
  // closer look at where it arose.
  const auto expectFailure = [&](i32 code) {
    timing.externalReference = 1;
    const tStatus2 outcome = run(kCommitted);
    EXPECT_EQ(outcome.getCode(), code);
    EXPECT_FALSE(pll.isInUse()) << code;
    return outcome;
  };
  pll.backplaneClockPresent = false;
  expectFailure(kPLLLockTimeout);
  // Each cause is undone before the next one is set, so that the next code can only come from its
  // own cause.
  pll.backplaneClockPresent = true;

  timing.timingPart.secondChannels.append(1);
  expectFailure(kBadState);
  timing.timingPart.secondChannels.clear();

  input.timing.parameters.refuseCommit = 1;
  EXPECT_THAT(expectFailure(kCommitRefused), FailsAt(kCommitRefused, "tEskarelInputTimingControllerSupervisor", 258));
  input.timing.parameters.refuseCommit = 0;

  timing.externalReference = 0;
  EXPECT_EQ(run(kCommitted).getCode(), kSuccess);
  // The counterpart of the failures: a commit that succeeds does keep the PLL, here without the
  // backplane clock, until the task is destroyed.
  EXPECT_TRUE(pll.isInUse() && !pll.usesBackplaneClock());
  task.reset();
  EXPECT_FALSE(pll.isInUse());
}

TEST_F(Eskarel, AFaultReachesTheRunningReader) {
  const std::pair<std::function<void()>, i32> faults[] = {
      {[&] { pll.fail(tClocking::kLockLost); }, kPLLUnlocked},
      {[&] { engine.interrupts.raise(tEskarelEngine::kFifoError); }, kSinglePointOverflow},
      {[&] { engine.interrupts.raise(tEskarelEngine::kOverrun); }, kConversionOverrun},
  };
  input.timing.data.externalReference = 1;
  for (const auto& [inject, code] : faults) {
    // A new task must start and read without error although the round before ended in a fault.
    ASSERT_EQ(run(kStarted).getCode(), kSuccess) << code;
    EXPECT_EQ(read(), kSuccess);
    inject();
    hosted::settle();
    EXPECT_EQ(read(), code);
  }

  // This is still the task of the last round, whose engine reported an overrun. Going back to
  // committed does not clear that, so arming it again is refused.
  task->goTo(kCommitted, status);
  task->goTo(kArmed, status);
  EXPECT_EQ(status.getCode(), kArmAfterModuleError);
}

TEST_F(Eskarel, ArmAndStartCheckTheEngineAndThePLL) {
  engine.stuckBusy = true;
  EXPECT_EQ(run(kArmed).getCode(), kHardwareTimeout);
  // An arm that times out must not leave the engine running.
  EXPECT_FALSE(engine.isRunning());
  engine.stuckBusy = false;

  ASSERT_EQ(run(kCommitted).getCode(), kSuccess);
  // The fault is planted after the commit has finished with the PLL, so it must be found on the
  // way from committed to started.
  pll.fail(tClocking::kFaultBit3);
  task->goTo(kStarted, status);
  EXPECT_EQ(status.getCode(), kPLLFaultBit3);
}

TEST_F(Eskarel, DisarmStopsTheEngineAlsoWhenTheFifoDoesNotEmpty) {
  ASSERT_EQ(run(kStarted).getCode(), kSuccess);
  // Without this, the last expectation would also hold for an engine that had never run.
  ASSERT_TRUE(engine.isRunning());
  board.get<model::tTableFifo>().stuckFlushing = true;
  task->goTo(kCommitted, status);
  EXPECT_EQ(status.getCode(), kFIFOTimeout);
  EXPECT_FALSE(engine.isRunning());
}

TEST_F(Eskarel, TheStartModeTakesTheStartAwayAndThePauseHoldsTheArmBack) {
  constexpr u32 kTimerCommand = model::kControllerBase + 0x2B0;
  // Clears the record between arm and start, so the list returned holds only what the start writes
  // to the timer's command register.
  const auto startWrites = [&](u32 startMode) {
    input.timing.data.startMode = startMode;
    EXPECT_EQ(run(kArmed).getCode(), kSuccess);
    board.clearRecord();
    task->goTo(kStarted, status);
    return board.writesTo(kTimerCommand);
  };
  EXPECT_THAT(startWrites(0), ElementsAre(0x10000));
  EXPECT_THAT(startWrites(1), IsEmpty()) << "a software-timed run is not started by the task";
  EXPECT_EQ(status.getCode(), kSuccess);

  const auto armTime = [&](u32 pause) {
    input.timing.data.pauseBeforeArm = pause;
    EXPECT_EQ(run(kCommitted).getCode(), kSuccess);
    const hosted::tTime before = hosted::now();
    task->goTo(kArmed, status);
    return hosted::now() - before;
  };
  // The arm takes some time of its own. Subtracting a run without the pause leaves the pause,
  // which must last at least 10 microseconds of hosted time.
  const auto without = armTime(0);
  EXPECT_GE(armTime(1) - without, 10us);
  EXPECT_EQ(status.getCode(), kSuccess);
}

// What the generic controller's supervisor offers beyond the actions is not all the Eskarel's.
TEST_F(Eskarel, TheTimingSupervisorLeavesTheSamplePeriodAlone) {
  constexpr u32 kControlSetSamplePeriod = 0x696E7075;  // "inpu"
  ASSERT_EQ(run(kStarted).getCode(), kSuccess);
  iPrimitiveSupervisor* const timing = task->lookupSupervisor(kTimingID, status);
  ASSERT_NE(timing, nullptr);
  EXPECT_THAT(sendControl(*timing, kControlSetSamplePeriod, packed(u32{4}), 4).status,
              FailsAt(kNotSupported, "tEskarelInputTimingControllerSupervisor", 362));
}

// The linked action starts only once the arm has started the module's engine.
TEST_F(Eskarel, TheArmStartsTheEngineBeforeTheLinkedAction) {
  input.timing.parameters.linkPeerID = kActionID;
  std::vector<u64> engineCommandsAtStart;
  // Runs at the moment the action is started and keeps the engine commands written up to then.
  action.action().whenStarted([&] { engineCommandsAtStart = board.writesTo(kEngineCommand); });
  ASSERT_EQ(run(kArmed).getCode(), kSuccess);
  EXPECT_THAT(action.action().calls(), ElementsAre("start"));
  EXPECT_THAT(engineCommandsAtStart, testing::Not(IsEmpty()));
  // The commit writes engine commands too, so a list that is not empty proves little. Equality
  // with the final list shows that no command followed the action's start, and so that the arm's
  // own came before it.
  EXPECT_EQ(engineCommandsAtStart, board.writesTo(kEngineCommand));
}

TEST_F(Eskarel, TheChannelsCountSamplesForASchedulerAction) {
  input.channels.common.timingPeerID = kActionID;
  input.channels.common.timingLinkMode = 1;
  EXPECT_EQ(run(kArmed).getCode(), kBadState) << "only event mode 2 has events";

  input.channels.data.eventMode = 2;
  ASSERT_EQ(run(kStarted).getCode(), kSuccess);
  // Two events fall within these 2500 microseconds, and the action is told of them with the counts
  // 0 and 1.
  hosted::advance(2500us);
  EXPECT_THAT(action.action().calls(), ElementsAre("start", "notify 0", "notify 1"));
  // Leaves only the commands of the way back to committed in the record, which must be these five
  // in this order.
  board.clearRecord();
  task->goTo(kCommitted, status);
  EXPECT_THAT(board.writesTo(kEngineCommand), ElementsAre(0x200020, 0x4, 0x80000, 0x80010, 0x20008));
}

TEST_F(Eskarel, HasEighteenCalibrationSources) {
  board.clearRecord();
  source(3).setValue(0x12345678, status);
  source(3).setEnabled(2, status);
  source(17).setValue(7, status);
  source(17).setEnabled(1, status);
  source(17).setEnabled(0, status);
  source(16).setValue(255, status);
  // The enable register at 0x1000 is shared. Source 3 sets bit 3, giving 0x8; source 17 adds bit
  // 8, giving 0x108, and takes only that bit away again, so source 3 stays on.
  EXPECT_THAT(board.writes({kModule}),
              ElementsAre(W32(0x1018, 0x12345678), W32(0x1000, 0x8), W32(0x1004, 7), W32(0x1008, 25000),
                          W32(0x1000, 0x108), W32(0x1000, 0x8), W32(0x328, 255)));
  // 255 was accepted by source 16 above; 256 is the first value that no longer fits.
  source(8).setValue(256, status);
  EXPECT_THAT(status, FailsAt(kBadDataSize, "tEskarelCalibrationPWMPrimitive", 51));
  EXPECT_EQ(reservation("CalSource", 18), kResourceNotFound);
}

TEST_F(Eskarel, SetsAllNineDutiesOrNone) {
  board.clearRecord();
  EXPECT_THAT(control(kSetCalibrationDuties), FailsAt(kBadPointer, "tEskarelDriver", 183));
  EXPECT_EQ(codeOf(kSetCalibrationDuties, tBytes(8, 1)), kBadState);
  // Covers both refusals, the missing input and the eight bytes: neither may write a part of the
  // duties.
  EXPECT_THAT(board.writes(), IsEmpty());

  const tBytes duties = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(codeOf(kSetCalibrationDuties, duties), kSuccess);
  // The nine registers lie 4 bytes apart, from 0x308 for the first byte to 0x308 + 8 * 4 = 0x328
  // for the ninth.
  EXPECT_THAT(board.writes({kModule}),
              testing::AllOf(testing::SizeIs(9), Contains(W32(0x308, 1)), Contains(W32(0x328, 9))));
  close();
  EXPECT_THAT(control(kSetCalibrationDuties, duties), FailsAt(kBadPointer, "tEskarelDriver", 183));
}

TEST_F(Eskarel, PublishesTheCalibrationAccessoryOnlyWhenOneIsThere) {
  // Without an accessory the call succeeds and publishes nothing, so its code does not tell
  // whether the resource exists. Once it is published, a second call is an error.
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound);
  board.get<model::tAccessoryPort>().plug();
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kSuccess);
  EXPECT_EQ(codeOf(kPublishAccessory), kBadPointer);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound);
}

// A push into pages that have been freed is a violation.
TEST_F(Eskarel, TheAccessoryMayPushAtAnyMomentOfTheClose) {
  model::tEndpoint& endpoint = board.get<model::tEndpoint>(1);
  ASSERT_EQ(endpoint.base(), kModule);
  ASSERT_TRUE(endpoint.isPushing(0));
  // Pushes at every register access, which tries each point of the close at which the driver
  // touches the board.
  board.observe([&](const model::tAccess&) { endpoint.push(0); });
  EXPECT_EQ(close(), kSuccess);
  EXPECT_FALSE(endpoint.isPushing(0));
  board.observe(nullptr);
}

TEST_F(Eskarel, TwoTriggerRoutesAreMirroredInTheChannelBlock) {
  constexpr u32 kTriggerLines = 6;  // after the engine and the four counters
  iRoutableResource* const lines = hosted::findRoutable(module.guid, kTriggerLines, status);
  ASSERT_NE(lines, nullptr);
  board.clearRecord();
  lines->route(0x1000001A, 1, status);
  lines->route(0x1000001A, 0, status);
  EXPECT_EQ(status.getCode(), kSuccess);
  // The value 1 arrives here as 2 and the value 0 as 0, so the block follows the release of a
  // route as well as its making.
  EXPECT_THAT(board.writesTo(kModule + 0x900), ElementsAre(2, 0));
}

TEST_F(Eskarel, CloseWarnsOfARoutingNodeThatHasGone) {
  // The node is taken away behind the driver's back; the close must still finish and report this
  // only as a warning.
  removeRoutingDeviceNode(tRoutingFamily::kEskarel, module.guid, status);
  EXPECT_EQ(close(), kDeviceNotRoutedWarning);
}

class SimulatedEskarel : public tDeviceFixture {
 protected:
  SimulatedEskarel() : tDeviceFixture("8529", true) { EXPECT_EQ(open(), kSuccess); }
};

// Nothing answers in simulated registers: a PLL would never lock, and the engine would stay busy.
TEST_F(SimulatedEskarel, ItsTimingWaitsForNeitherThePLLNorTheEngine) {
  tStatus2 status;
  tEskarelInput input{module, tInputMode::kSinglePoint, {2, 5}, status};
  // Asks for the external reference, so that the commit takes the path on which a real module
  // would wait for the PLL to lock.
  input.timing.data.externalReference = 1;
  auto& timing =
      *get<nQelBaskel100::tPrimitivePool<tEskarelInputTimingControllerPrimitive>>("AITimingController").getPrimitive();
  timing.setTimingSettings(input.timing.data, status);
  // The primitive is called directly, without a task, so the test itself keeps the order: settings
  // first, then the preparation of the arm and the commit. All three share one status, checked at
  // the end.
  timing.prepareArm(status);
  timing.commit(status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace host
