/*
 * Drives the 8684 and 8687 modules' driver on a modelled board and compares register accesses and
 * status codes with expected lists. The Orlan fixture opens the device, and run() takes a fresh
 * task, built from the shared input, up to a requested state with a record that starts at that
 * transition. Tests change the input or plant faults in the models first, then look at the
 * recorded writes, the models or the returned code. The later tests cover the self-test, the
 * driver's own control codes, resets and the wait in the close, and a second fixture repeats a
 * commit on a simulated device.
 */
#include "drivers/resampling/engine_driver.h"
#include "host/orlan_task.h"
#include "model/accessories/port.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/orlan_front_end.h"
#include "model/modules/resampling/shared_blocks.h"
#include "model/modules/resampling/task_manager.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "supervisors/channels/resampling_channel_policy.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace host {
namespace {

// The framework's numbers for the family's own driver codes, as it sends them.
constexpr u32 kReadFrontEndStatus = 76;
constexpr u32 kReadPowerSupplyFaults = 77;
constexpr u32 kConfigurePLL = 80;
constexpr u32 kAnotherFamilysCode = 74;

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlGetChannelErrors = 805;

using namespace nDriverControl;
using namespace std::chrono_literals;
using enum hosted::tTaskState;
using testing::ElementsAre;
using testing::IsEmpty;

// FailsAt compares this name with the place kept in a status, so a test fails if another class
// raises the same code.
constexpr char kSupervisor[] = "tOrlanChannelInterfaceSupervisor";

// Expected lists count offsets from the start of the window given to writes(). In the window at
// kFrontEnd + 0x08, for instance, W32(0x04, ...) means address 0x2010C.
constexpr u32 kModule = 0x20000;
constexpr u32 kFrontEnd = kModule + 0x100;
constexpr u32 kModes = kModule + 0x300;
constexpr u32 kTaskManager = kModule + 0xA00;
constexpr u32 kPowerSupply = kModule + 0x60;
// The masks lie 0x40 apart: index 1 gives 0x20BD0 and index 4 gives 0x20C90.
constexpr u32 synchronizerMask(u32 index) { return kModule + 0xB80 + 0x40 * index + 0x10; }

// The exponent is a power of ten and is kept as given, so symmetric(500, -3, kUnitVolts) runs from
// -0.5 V to 0.5 V. The spelling matters, because the module takes 1 V as {1, 0} and refuses it as
// {10, -1}.
constexpr tPhysicalRange symmetric(i32 value, i16 exponent, u16 unit) {
  return {{-value, exponent, unit}, {value, exponent, unit}};
}
constexpr tPhysicalRange kTenVolts = symmetric(10, 0, kUnitVolts);
constexpr tWordPairShorts kNoExcitation = {3, {}};
constexpr u32 kNone = 0xFFFFFFFF;

class Orlan : public tDeviceFixture {
 protected:
  // An ASSERT returns from its function, which a constructor cannot do, so a failed open is
  // reported here with EXPECT and the test body still runs.
  Orlan() : tDeviceFixture("8684") { EXPECT_EQ(open(), kSuccess); }

  /// Takes a new task with the present settings up to a state.
  tStatus2 run(hosted::tTaskState state) {
    tStatus2 step;
    input.addTo(task.emplace(), step);
    // The record is cleared after emplace() has destroyed the previous task and the supervisors
    // are added, so a test sees just the writes of the transitions that follow.
    board.clearRecord();
    task->goTo(state, step);
    return step;
  }
  // Hands the present channel settings to the task that already exists, where run() would build a
  // new one. This is how a test changes settings after the reservation.
  tStatus2 reconfigure() {
    tStatus2 step;
    task->lookupSupervisor(tOrlanInput::kChannelsID, step)->configure(input.channels, step);
    return step;
  }

  model::tOrlanFrontEnd& frontEnd = board.get<model::tOrlanFrontEnd>();
  model::tOrlanModeControl& modes = board.get<model::tOrlanModeControl>();
  model::tClocking& pll = board.get<model::tClocking>();
  tStatus2 status;
  // The initializer uses status, which must therefore be declared earlier. Entry 0 of the channel
  // data is channel 1 and entry 1 is channel 4, which makes the mask 0x12 that several tests
  // expect.
  tOrlanInput input{module, true, {1, 4}, status};
  // Refers into input, so an edit made through it reaches the task at the next run() or
  // reconfigure().
  tOrlanChannelConfigData& data = input.channels.data;
  // Declared last and so destroyed first, while the input and the status are still alive.
  std::optional<tTask> task;
};

TEST_F(Orlan, EveryOpenClearsTheLatchedFaults) {
  // This write comes from the open in the constructor. The list for the second open below does not
  // contain it, although its window covers the address.
  EXPECT_THAT(board.writesTo(kModes + 0x20), ElementsAre(0x5000000));
  board.clearRecord();
  EXPECT_EQ(open(), kSuccess);
  // 0x3C000000 sets bits 26 to 29, which are the error bits 28 to 31 moved down by two places. The
  // pair at 0xA2C and 0xA30 comes back 0x80 and 0x100 further on, once for each of the three task
  // managers.
  EXPECT_THAT(board.writes({kModule}),
              ElementsAre(W32(0x100, 0x3C000000), W32(0x80, kNone), W32(0x84, kNone), W32(0x88, kNone),
                          W32(0x8C, kNone), W32(0x60, 4), W32(0xA2C, 0x8000000), W32(0xA30, 0x8000000),
                          W32(0xAAC, 0x8000000), W32(0xAB0, 0x8000000), W32(0xB2C, 0x8000000), W32(0xB30, 0x8000000)));
}

TEST_F(Orlan, CloseSwitchesTheExcitationOffEvenIfTheCommandSticks) {
  data.entries[0].setting = {1, {4, -3, kUnitAmperes}};
  data.entries[1].setting = {1, {25, 0, kUnitVolts}};
  ASSERT_EQ(run(kCommitted).getCode(), kSuccess);
  task.reset();
  board.clearRecord();
  // Holds the command bit of the first task manager high, so the close cannot see it clear and has
  // to go on after its time limit.
  board.stickHigh(kTaskManager + 0x08, 1);
  EXPECT_EQ(close(), kSuccess);

  EXPECT_THAT(board.writesTo(kModes), ElementsAre(0x4000000, 0x2000000));
  // The window holds six words, one for each channel. Channels 1 and 4, which the task had set to
  // 4 mA and 25 V, get 0x35 and the other four get 0.
  EXPECT_THAT(board.writes({kFrontEnd + 0x08, 0x18}),
              ElementsAre(W32(0x00, 0), W32(0x04, 0x35), W32(0x08, 0), W32(0x0C, 0), W32(0x10, 0x35), W32(0x14, 0)));
  // The mask 0x3F selects all six channels, 1 gives the command, 0x10000 acknowledges it, and the
  // mask is then cleared. The stuck command bit takes none of these writes away.
  EXPECT_THAT(board.writes({kTaskManager, 0x30}),
              ElementsAre(W32(0x00, 0x3F), W32(0x0C, 1), W32(0x2C, 0x10000), W32(0x00, 0)));
}

TEST_F(Orlan, AChannelsSettingsMakeOneWord) {
  // Bits 4 and 5 of the word hold the range: 0.5, 1, 5 and 10 V give 0x00, 0x10, 0x20 and 0x30,
  // and so do 1, 2, 10 and 20 nC. The last field of a charge entry sets bit 16 whether it is 1 or
  // 2. The two fields after the range may be 7 for a charge, while a voltage range refuses a 2
  // there.
  const struct {
    tOrlanChannelEntry entry;
    u32 word;
  } cases[] = {
      {{0, {1, {10, 0, kUnitVolts}}, kNone, kTenVolts, 1, 0}, 0x131},
      {{1, {1, {10, 0, kUnitVolts}}, 0x105, symmetric(500, -3, kUnitVolts), 0, 1}, 0x500307},
      {{2, {1, {25000, -3, kUnitVolts}}, kNone, symmetric(5000, -3, kUnitVolts), 1, 0}, 0x221},
      {{3, {1, {10, -3, kUnitAmperes}}, kNone, symmetric(1, 0, kUnitVolts), 1, 0}, 0x2011},
      {{4, kNoExcitation, kNone, symmetric(20, -9, kUnitCoulombs), 7, 7, 0, 0, 2}, 0x10030},
      {{5, {1, {20, -3, kUnitAmperes}}, kNone, symmetric(2000, -12, kUnitCoulombs)}, 0x3010},
      {{4, kNoExcitation, kNone, symmetric(10, -9, kUnitCoulombs)}, 0x20},
      {{5, kNoExcitation, kNone, symmetric(1, -9, kUnitCoulombs), 0, 0, 0, 0, 1}, 0x10000},
  };
  for (const auto& [entry, word] : cases) {
    // Both entries name the same channel, and still a single write of its word is expected.
    data.entries[0] = data.entries[1] = entry;
    EXPECT_EQ(run(kCommitted).getCode(), kSuccess) << entry.channel;
    EXPECT_THAT(board.writesTo(kFrontEnd + 0x08 + 4 * entry.channel), ElementsAre(word)) << entry.channel;
  }
}

TEST_F(Orlan, ARecordThatTheModuleCannotTakeWritesNothing) {
  // The rows in turn hold a channel above 5, a range that is not offered, 1 V spelled as 10
  // tenths, a wrong unit, two units in one range, a 2 in either of the fields that take 0 or 1, an
  // excitation of 5 V, and a 2 in the first field of the excitation.
  const tOrlanChannelEntry cases[] = {
      {6, kNoExcitation, kNone, kTenVolts},
      {0, kNoExcitation, kNone, symmetric(2, 0, kUnitVolts)},
      {0, kNoExcitation, kNone, symmetric(10, -1, kUnitVolts)},
      {0, kNoExcitation, kNone, symmetric(10, 0, kUnitAmperes)},
      {0, kNoExcitation, kNone, {kTenVolts.minimum, {10, 0, kUnitCoulombs}}},
      {0, kNoExcitation, kNone, kTenVolts, 2, 0},
      {0, kNoExcitation, kNone, kTenVolts, 0, 2},
      {0, {1, {5, 0, kUnitVolts}}, kNone, kTenVolts},
      {0, {2, {10, 0, kUnitVolts}}, kNone, kTenVolts},
  };
  // The loop must bind by reference, because the messages compute the row number from the address
  // of the entry.
  for (const tOrlanChannelEntry& entry : cases) {
    data.entries[0] = entry;
    EXPECT_EQ(run(kCommitted).getCode(), kBadSelector) << &entry - cases;
    // The window spans the calibration words and the front end's channel words. The second entry
    // stays valid, so an empty list shows that the whole record is checked before anything of it
    // is written.
    EXPECT_THAT(board.writes({kModule + 0xC0, 0x60}), IsEmpty()) << &entry - cases;
  }
}

TEST_F(Orlan, CalibrationTriggerLevelsAndFiltersReachTheModule) {
  // Calibration words are cut to 24 bits: 0xFF123456 arrives as 0x123456 and -1 as 0xFFFFFF.
  // Channel n has its words at 4 * n and 0x20 + 4 * n, so channel 1 uses 0x04 and 0x24.
  data.entries[0].calibrationA = 0xFF123456;
  data.entries[0].calibrationB = -1;
  // The levels arrive as multiples of 256: -2 becomes 0xFFFFFE00 and 3 becomes 0x300.
  data.tail = {.mode = 0, .firstLevel = -2, .secondLevel = 3};
  data.levelScaling = 1;
  data.lists.channelRecords[1].word5 = 9;
  data.lists.dualLists[1] = {.enable = 1, .count = 0x102};
  // The second list belongs to channel 4, whose block starts at 4 * 0x20 = 0x80. Its entries go
  // one after another to the same register, 0x84, and are cut to 25 bits, so all ones arrives as
  // 0x1FFFFFF.
  data.lists.dualLists[1].secondList.assign(std::vector<u32>{7, 7, kNone});
  ASSERT_EQ(run(kStarted).getCode(), kSuccess);

  EXPECT_THAT(board.writes({kModule + 0xC0, 0x40}),
              ElementsAre(W32(0x04, 0x123456), W32(0x24, 0xFFFFFF), W32(0x10, 0x800000), W32(0x30, 0)));
  EXPECT_THAT(board.writes({kModule + 0x400, 0xC0}),
              ElementsAre(W32(0x80, 3), W32(0x84, 7), W32(0x84, 7), W32(0x84, 0x1FFFFFF), W32(0x88, 8)));
  EXPECT_THAT(board.writes({kModule + 0xE80, 0x80}),
              testing::IsSupersetOf(
                  {testing::Field(&model::tAccess::value, 0xFFFFFE00), testing::Field(&model::tAccess::value, 0x300)}));
  task->goTo(kCommitted, status);
  EXPECT_THAT(board.writesTo(kModule + 0xE08), ElementsAre(0x12)) << "the channels whose FIFO is flushed";
}

TEST_F(Orlan, CommitChangesTheModeAndWaitsForIt) {
  input.timing.tailBlock.orlanModeWord = 0x25;
  input.timing.tailBlock.orlanModeFlag = 1;
  ASSERT_EQ(run(kCommitted).getCode(), kSuccess);
  // A flag of 1 adds 0x40 to both writes: 0x25 becomes 0x65, and the command 0x4000000 becomes
  // 0x4000040.
  EXPECT_THAT(board.writesTo(kModes), ElementsAre(0x65, 0x4000040));
  input.timing.tailBlock.orlanModeFlag = 2;
  ASSERT_EQ(run(kCommitted).getCode(), kSuccess);
  EXPECT_EQ(modes.mode, 0x25u);

  // The command bits read back as 0, so a record that asks for mode 0 must still be written.
  input.timing.tailBlock.orlanModeWord = 0;
  input.timing.tailBlock.orlanModeFlag = 0;
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(run(kCommitted).getCode(), kSuccess) << round;
    EXPECT_THAT(board.writesTo(kModes), ElementsAre(0, 0x4000000)) << round;
    EXPECT_EQ(modes.mode, 0u) << round;
  }
}

TEST_F(Orlan, NoFailedCommitKeepsThePLL) {
  // Runs a whole commit with the fault that is planted at the moment. The PLL is counted as a
  // resource of the commit, so a commit that fails at any of these points has to give it back.
  const auto expectFailure = [&](i32 code, const char* why) {
    EXPECT_EQ(run(kCommitted).getCode(), code) << why;
    EXPECT_FALSE(pll.isInUse()) << why;
  };
  frontEnd.errors = 0x50000000;
  expectFailure(kAnalogInterfaceFault, "faults");
  // The faults are acknowledged two bits below the place where they are reported: 0x50000000 >> 2
  // is 0x14000000.
  EXPECT_THAT(board.writesTo(kFrontEnd), ElementsAre(0x14000000));
  frontEnd.errors = 0x80000000;
  expectFailure(kHardwareTimeout, "time-out");
  EXPECT_EQ(frontEnd.errors, 0u);

  // The mode change has to finish within a limit that lies below two seconds. A change that is
  // quick but whose interrupt is missing fails with the same code, and so does a busy bit that
  // stays set.
  modes.changeTime = 2s;
  expectFailure(kHandshakeTimeout, "slow");
  modes.changeTime = 1ms;
  modes.interrupts.withheld = model::bit(9);
  expectFailure(kHandshakeTimeout, "no interrupt");
  modes.interrupts.withheld = 0;
  // Nothing after this point reads the record, so recording can stay off for the rest of the test.
  board.setRecording(false);
  board.stickHigh(kModes, 1);
  expectFailure(kHandshakeTimeout, "busy");
  board.unstick(kModes);

  // A good commit shows that isInUse() can become true, without which the checks above would prove
  // nothing. The fault planted next then makes the way down fail, and the PLL must be free even
  // so.
  ASSERT_EQ(run(kCommitted).getCode(), kSuccess);
  EXPECT_TRUE(pll.isInUse());
  frontEnd.errors = 0x10000000;
  task->goTo(kConnected, status);
  EXPECT_EQ(status.getCode(), kAnalogInterfaceFault);
  EXPECT_FALSE(pll.isInUse()) << "nor does a failed uncommit";
}

TEST_F(Orlan, ThreeTasksRunSideBySide) {
  // The input is taken by value, and the task dies at the end of the call, so a refused attempt
  // leaves nothing reserved for the tasks that follow.
  const auto reserve = [&](tOrlanInput wanted) {
    tTask refused;
    tStatus2 outcome;
    wanted.addTo(refused, outcome);
    refused.goTo(kReserved, outcome);
    return outcome.getCode();
  };
  // Channel 5 is left out on purpose: with three tasks running it is free, so the last refusal can
  // come just from the lack of a fourth engine.
  const std::vector<u32> channels[] = {{0}, {1, 2}, {3, 4}};
  tTask tasks[3];
  iPrimitiveSupervisor* transfers[3];
  for (u32 i = 0; i < 3; ++i) {
    transfers[i] = tOrlanInput(module, true, channels[i], status).addTo(tasks[i], status);
    tasks[i].goTo(kStarted, status);
    // The tasks get the engines in the order in which they start, and the default mode is the
    // channel mask, for example 0x6 for channels 1 and 2.
    EXPECT_EQ(board.get<model::tOrlanModeControl>(i).mode, maskOf(channels[i]));
    // The refusals are tried while one task runs. Channels 1 and 2 and two engines are still free
    // then, so just the shared channel 0, or the shared synchronizer 0, can be the cause.
    if (i != 0) continue;

    EXPECT_EQ(reserve({module, true, {0, 1}, status}), kResourceReserved) << "a channel";
    tOrlanInput greedy(module, true, {1, 2}, status);
    greedy.channels.data.lists.channelRecords[1].index = 0;
    EXPECT_EQ(reserve(greedy), kResourceReserved) << "a synchronizer";
  }
  EXPECT_EQ(reserve({module, true, {5}, status}), kResourceReserved) << "an engine";
  for (u32 i = 0; i < 3; ++i) checkAgainstModel(readPoints(transfers[i], channels[i], 3, status), status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Orlan, TheChannelSupervisorChecksItsSettings) {
  tChannelCommon& common = input.channels.common;
  // The bad mode stays set for the rest of the test. The later runs stop at lower states, where
  // the check of the mode is not reached, so each expects a different place in the supervisor.
  for (const i32 mode : {3, -1}) {
    common.timingLinkMode = mode;
    EXPECT_THAT(run(kConnected), FailsAt(kBadState, kSupervisor, 151)) << mode;
  }
  common.timingEngineID = kNoRuntimePrimitiveID;
  EXPECT_THAT(run(kLinked), FailsAt(kBadState, kSupervisor, 106));
  data.entries.removeLast();
  EXPECT_THAT(run(kInitialized), FailsAt(kBadState, kSupervisor, 293));
  // One channel record too many is refused as well.
  data.entries.append(data.entries[0]);
  data.entries.append(data.entries[0]);
  EXPECT_THAT(run(kInitialized), FailsAt(kBadState, kSupervisor, 293));
}

TEST_F(Orlan, AReservedTaskMayChangeAnythingButItsMasks) {
  ASSERT_EQ(run(kConnected).getCode(), kSuccess);
  // The two masks must stay what they were at the reservation. Either one changed alone is
  // refused, and both are put back before the next step.
  data.head.secondMask = 0;
  EXPECT_THAT(reconfigure(), FailsAt(kBadState, kSupervisor, 88));
  data.head.secondMask = data.head.channelMask;
  data.head.channelMask ^= 1;
  EXPECT_THAT(reconfigure(), FailsAt(kBadState, kSupervisor, 88));
  data.head.channelMask ^= 1;

  // The record now names synchronizer 5 and channel 3, and the second record is dropped. The
  // reserved synchronizers stay in use all the same: number 1 takes the new mask 1 << 3 = 0x8, and
  // number 4 keeps its 0x10.
  data.lists.channelRecords[0] = synchronizerRecord(5, {3});
  data.lists.channelRecords.removeLast();
  EXPECT_EQ(reconfigure().getCode(), kSuccess);
  task->goTo(kConnected, status);
  // The task goes down a state and up again, so that the commit follows a new connect with the
  // changed settings.
  task->goTo(kReserved, status);
  task->goTo(kCommitted, status);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_THAT(board.writesTo(synchronizerMask(1)), ElementsAre(0x8));
  EXPECT_THAT(board.writesTo(synchronizerMask(4)), ElementsAre(0x10));
}

TEST_F(Orlan, AFailingSynchronizerUndoesTheOthersButNotTheChannels) {
  // A mask has 32 bits, so channel 32 has no place in it. The connect still accepts the record,
  // and the commit is what refuses it.
  data.lists.channelRecords[1].entries[0].channel = 32;
  ASSERT_EQ(run(kConnected).getCode(), kSuccess);
  task->lookupSupervisor(tOrlanInput::kChannelsID, status)->control(kActionCommit, nullptr, nullptr, status);
  EXPECT_EQ(status.getCode(), kBadSelector);
  // Synchronizer 1 was written before the second record failed, and is set back to 0. The channel
  // mask 0x12 in the task manager is written once and not taken back.
  EXPECT_THAT(board.writesTo(synchronizerMask(1)), ElementsAre(0x2, 0));
  EXPECT_THAT(board.writesTo(kTaskManager), ElementsAre(0x12));
}

TEST_F(Orlan, EachKindOfChannelErrorHasItsRegisterOrTheAlarm) {
  ASSERT_EQ(run(kCommitted).getCode(), kSuccess);
  iPrimitiveSupervisor* const channels = task->lookupSupervisor(tOrlanInput::kChannelsID, status);
  board.get<model::tTemperatureSensors>().setTooHot(0, true);
  hosted::settle();

  const u32 kinds[] = {0x2174, 0x2A09, 0x29E6, 0x3088, 0x3081};
  auto& flags = board.get<model::tChannelErrors>().flags;
  for (size_t i = 0; i < std::size(kinds); ++i) {
    flags = {};
    // Channels 0 and 1 report the error, but the task owns 1 and 4, so the answer is 0x3 & 0x12 =
    // 0x2. Kind 0x3081 follows the temperature alarm instead and names both channels of the task.
    flags[i] = 0x3;
    const auto [outcome, answer] = sendControl(*channels, kControlGetChannelErrors, packed(kinds[i]), 4);
    EXPECT_EQ(outcome.getCode(), kSuccess) << i;
    EXPECT_EQ(answer, packed(kinds[i] == 0x3081 ? 0x12u : 0x2u)) << i;
  }
}

TEST_F(Orlan, AnswersItsStatusRegistersWhileOpen) {
  const u32 offsets[] = {0x4C, 0x38, 0x3C, 0x40};
  for (u32 selector = 0; selector < 4; ++selector) {
    // Each selector gets a different bit, 0x100 to 0x800, so an answer taken from the wrong
    // register would show.
    board.stickHigh(kFrontEnd + offsets[selector], 0x100 << selector);
    EXPECT_EQ(codeOf(kReadFrontEndStatus, packed(selector), 4), kSuccess);
    EXPECT_EQ(reply, packed(0x100u << selector));
  }
  EXPECT_EQ(codeOf(kReadFrontEndStatus, packed(4u), 4), kBadState);
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 4), kBadState);
  board.get<model::tPowerSupplyMonitor>().faults = 6;
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(1u), 4), kSuccess);
  EXPECT_EQ(reply, packed(6u));

  close();
  for (const u32 code : {kReadFrontEndStatus, kReadPowerSupplyFaults}) {
    // On a closed device a reply block that is too short is still reported as such, so the sizes
    // are checked before the missing hardware.
    EXPECT_EQ(codeOf(code, packed(0u), 2), kBadState);
    EXPECT_EQ(codeOf(code, packed(0u), 4), kBadPointer);
  }
}

TEST_F(Orlan, TheSelfTestLooksAtEveryFaultButThePLLs) {
  const auto selfTest = [&] {
    tStatus2 outcome;
    const bool passed = module.selfTest(outcome);
    return std::pair{passed, outcome.getCode()};
  };
  const std::pair<u32, u32> faults[] = {{0x060, 1}, {0x104, 1u << 31}, {0x138, 1},   {0x13C, 2},
                                        {0x140, 1}, {0x14C, 2},        {0x148, 0x10}};
  for (const auto& [offset, bits] : faults) {
    board.stickHigh(kModule + offset, bits);
    EXPECT_EQ(selfTest(), std::pair(false, kHardwareTimeout)) << offset;
    board.unstick(kModule + offset);
  }
  // A fault of the PLL leaves the self-test successful, unlike the register faults above.
  pll.fail(model::tClocking::kFaultBit6);
  EXPECT_EQ(selfTest(), std::pair(true, kSuccess));
  board.get<model::tCommonBlock>().identification = 0x3A678687;
  EXPECT_EQ(selfTest(), std::pair(false, kSelfTestFailed));
}

// The front end's status registers are read back first, then its last status, then register 0x48.
TEST_F(Orlan, TheSelfTestReadsTheFrontEndsStatusInItsOrder) {
  board.clearRecord();
  tStatus2 outcome;
  ASSERT_TRUE(module.selfTest(outcome));
  model::tAccesses reads;
  for (const model::tAccess& access : board.accesses({kFrontEnd + 0x38, 0x18})) {
    if (access.direction == model::tDirection::kRead) reads.push_back(access);
  }
  // Counted from 0x38, these are the registers 0x38, 0x3C, 0x40, 0x4C and 0x48.
  EXPECT_THAT(reads, ElementsAre(R32(0x00), R32(0x04), R32(0x08), R32(0x14), R32(0x10)));
}

// Each check fails the self-test alone, and the bits beside those it looks at do not.
TEST_F(Orlan, EachCheckOfTheSelfTestFailsItAlone) {
  auto& common = board.get<model::tCommonBlock>();
  struct tCase {
    const char* what;
    std::function<void()> plant;
    i32 code;
    const char* file;
  };
  const tCase cases[] = {
      {"none", [] {}, kSuccess, ""},
      {"product identifier", [&] { common.identification = 0x3A688684; }, -200020, "tPXIe_VXDriver"},
      {"scratch bit 5 low", [&] { board.stickLow(kModule + 0x0C, 1u << 5); }, -200020, "tPXIe_VXDriver"},
      {"scratch bit 30 high", [&] { board.stickHigh(kModule + 0x0C, 1u << 30); }, -200020, "tPXIe_VXDriver"},
      {"power supply", [&] { board.stickHigh(kPowerSupply, 1u << 31); }, -50152, "tOrlanDriver"},
      {"front-end time-out", [&] { frontEnd.errors = 0x80000000; }, -50152, "tOrlanChannelConfigPrimitive"},
      {"front-end fault", [&] { frontEnd.errors = 0x20000000; }, -224611, "tOrlanChannelConfigPrimitive"},
      {"read-back bit 2", [&] { board.stickHigh(kFrontEnd + 0x38, 4); }, kSuccess, ""},
      {"read-back bit 1", [&] { board.stickHigh(kFrontEnd + 0x40, 2); }, -50152, "tOrlanDriver"},
      {"last status bit 0", [&] { board.stickHigh(kFrontEnd + 0x4C, 1); }, -50152, "tOrlanDriver"},
      {"last status bit 2", [&] { board.stickHigh(kFrontEnd + 0x4C, 4); }, kSuccess, ""},
      {"register 0x48 bit 3", [&] { board.stickHigh(kFrontEnd + 0x48, 8); }, kSuccess, ""},
      {"register 0x48 bit 4", [&] { board.stickHigh(kFrontEnd + 0x48, 0x10); }, -50152, "tOrlanDriver"},
  };
  const u32 identification = common.identification;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    EXPECT_THAT(control(kSelfTest), FailsIn(c.code, c.file));
    // All plants are taken back after every case, whichever was used, so that a case starts from a
    // healthy module. The first row shows that such a module passes.
    common.identification = identification;
    frontEnd.errors = 0;
    for (const u32 offset :
         {kModule + 0x0C, kPowerSupply, kFrontEnd + 0x38, kFrontEnd + 0x40, kFrontEnd + 0x48, kFrontEnd + 0x4C})
      board.unstick(offset);
  }
}

TEST_F(Orlan, TheTwoModelsHaveTheirOwnSignatures) {
  const struct {
    const char* model;
    u32 identification;
    i32 code;
  } cases[] = {{"8684", 0x3A678684, kSuccess},
               {"8684", 0x3A678687, -200020},
               {"8687", 0x3A688687, kSuccess},
               {"8687", 0x3A688684, -200020}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identification);
    tPluggedModule other(*findModel(c.model));
    tStatus2 outcome;
    other.attach(outcome);
    other.open(outcome);
    ASSERT_EQ(outcome.getCode(), kSuccess);
    // Changed after the open, so that the self-test is the step that meets the foreign
    // identification.
    other.board.get<model::tCommonBlock>().identification = c.identification;
    other.control(kSelfTest, outcome);
    EXPECT_EQ(outcome.getCode(), c.code);
    other.deleteDriver();
  }
}

TEST_F(Orlan, ItsCodesRefuseShortBlocksAndReadThePowerSupplyAsAsked) {
  const struct {
    u32 code;
    tBytes in;
    size_t out;
  } refused[] = {{kReadFrontEndStatus, {0, 0}, 4},
                 {kReadFrontEndStatus, packed(0u), 2},
                 {kReadPowerSupplyFaults, {}, 4},
                 {kReadPowerSupplyFaults, {1, 0, 0}, 4},
                 {kReadPowerSupplyFaults, packed(1u), 3}};
  for (const auto& c : refused) {
    board.clearRecord();
    EXPECT_THAT(control(c.code, c.in, c.out), FailsIn(-50150, "tOrlanDriver")) << c.code << " " << c.in.size();
    EXPECT_THAT(board.writes(), IsEmpty()) << c.code << " " << c.in.size();
  }

  // 0x100 has an empty low byte, so the whole word decides whether the faults are acknowledged.
  // The reply is 6 in all three rounds.
  for (const u32 acknowledge : {0u, 1u, 0x100u}) {
    board.get<model::tPowerSupplyMonitor>().faults = 6;
    board.clearRecord();
    EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(acknowledge), 4), kSuccess) << acknowledge;
    EXPECT_EQ(reply, packed(6u)) << acknowledge;
    EXPECT_EQ(board.writesTo(kPowerSupply), acknowledge == 0 ? std::vector<u64>{} : std::vector<u64>{4}) << acknowledge;
  }
}

// Register 0x140 of this module is a read-back of its front end, where another family keeps its debounce.
TEST_F(Orlan, LeavesWhatItDoesNotServeToItsBases) {
  board.clearRecord();
  EXPECT_EQ(codeOf(kConfigurePLL, packed(kDefaultPLLSetting)), kSuccess);
  EXPECT_THAT(board.writesTo(kModule + 0x140), IsEmpty());
  EXPECT_THAT(board.writes({kModule}), ElementsAre(W32(0x48, 0x8D8), W32(0x40, 1))) << "the PLL is programmed";

  board.get<model::tAccessoryPort>().plug<model::tMorvikAccessory>();
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_THAT(control(kAnotherFamilysCode), FailsAt(-50256, "tPXIe_VXDriver", 431));
}

// A reset builds the device again: the start-up writes come again, a soft reset keeps the PLL's setting, and no reset
// writes a debounce.
TEST_F(Orlan, AfterEveryResetTheStartUpWritesComeAgain) {
  ASSERT_EQ(codeOf(kConfigurePLL, packed(u32{0x345})), kSuccess);
  const struct {
    u32 code;
    std::vector<u64> settings;
  } cases[] = {{kSoftReset, {0x345}}, {kResetWithReboot, {}}};
  for (const auto& c : cases) {
    board.clearRecord();
    EXPECT_EQ(codeOf(c.code), kSuccess) << c.code;
    EXPECT_THAT(board.writesTo(kFrontEnd), testing::Contains(0x3C000000)) << c.code;
    EXPECT_THAT(board.writesTo(kPowerSupply), testing::Contains(4)) << c.code;
    EXPECT_THAT(board.writesTo(kModule + 0x140), IsEmpty()) << c.code;
    // 0x345 differs from the default setting, so its return shows that the soft reset kept it.
    // After a reset with reboot, the register is not written at all.
    EXPECT_EQ(board.writesTo(kModule + 0x48), c.settings) << c.code;
  }
}

// The six synchronizers each have their own DSP channel block.
TEST_F(Orlan, EachSynchronizerWritesItsOwnDspChannel) {
  for (u32 channel = 0; channel < 6; ++channel) {
    SCOPED_TRACE(channel);
    tOrlanInput one(module, true, {channel}, status);
    one.channels.data.lists.dualLists[0] = {.enable = 1, .count = 0x102};
    one.channels.data.lists.dualLists[0].secondList.assign(std::vector<u32>{7});
    one.addTo(task.emplace(), status);
    board.clearRecord();
    task->goTo(kCommitted, status);
    ASSERT_EQ(status.getCode(), kSuccess);
    const model::tAccesses writes = board.writes({kModule + 0x400, 0xC0});
    // The loop below would pass on an empty list, so the list is checked first. Dividing an offset
    // by the block size 0x20 gives the channel.
    ASSERT_THAT(writes, testing::Not(IsEmpty()));
    for (const model::tAccess& write : writes) EXPECT_EQ(write.offset / 0x20, channel) << write.offset;
    EXPECT_THAT(board.writesTo(synchronizerMask(channel)), ElementsAre(1u << channel));
    task.reset();
  }
}

// Closing waits for the command of the first task manager for at most ten seconds, and then goes on without an error.
// The clock of a long poll moves in steps of up to 1/128 of the time polled so far.
TEST_F(Orlan, CloseWaitsForTheCommitCommandTenSecondsAtMost) {
  // A poll near ten seconds moves the clock by up to 10000 / 128, about 78 ms, so the upper bounds
  // leave 200 ms. The first case clears the bit in time and ends soon after it, and the second
  // runs into the limit.
  const struct {
    std::optional<std::chrono::milliseconds> clears;
    std::chrono::milliseconds from, to;
  } cases[] = {{9500ms, 9500ms, 9700ms}, {std::nullopt, 10000ms, 10200ms}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from.count());
    ASSERT_EQ(open(), kSuccess);
    board.stickHigh(kTaskManager + 0x08, 1);
    std::optional<hosted::tTime> start, acknowledgement;
    board.observe([&](const model::tAccess& access) {
      if (access.direction != model::tDirection::kWrite) return;
      if (access.offset == kTaskManager + 0x0C && (access.value & 1) != 0 && !start) {
        start = hosted::now();
        if (c.clears) board.schedule().after(*c.clears, [&] { board.unstick(kTaskManager + 0x08); });
      }
      if (access.offset == kTaskManager + 0x2C && access.value == 0x10000) acknowledgement = hosted::now();
    });
    EXPECT_EQ(close(), kSuccess);
    // The observer refers to variables of this round, so it is removed before they go out of
    // scope.
    board.observe({});
    board.unstick(kTaskManager + 0x08);
    ASSERT_TRUE(start && acknowledgement);
    EXPECT_GE(*acknowledgement - *start, c.from);
    EXPECT_LT(*acknowledgement - *start, c.to);
  }
}

// The second argument of the fixture asks for a simulated device in place of the modelled module.
class SimulatedOrlan : public tDeviceFixture {
 protected:
  SimulatedOrlan() : tDeviceFixture("8684", true) { EXPECT_EQ(open(), kSuccess); }
};

// Its registers are plain memory, where bit 0 of the last mode word reads back as the busy bit.
TEST_F(SimulatedOrlan, ChangesItsModeMoreThanOnce) {
  for (int round = 0; round < 2; ++round) {
    tStatus2 status;
    tOrlanInput input(module, true, {0, 2, 5}, status);
    // 0x25 has bit 0 set, so the busy bit reads as set after this word has been written, and the
    // second commit meets it too.
    input.timing.tailBlock.orlanModeWord = 0x25;
    tTask task;
    input.addTo(task, status);
    task.goTo(kCommitted, status);
    EXPECT_EQ(status.getCode(), kSuccess) << round;
  }
}

}  // namespace
}  // namespace host
