/*
 * Takes a simulated 8517 module through its task states and checks what the supervisors do to it:
 * the registers they write and in which order, the status codes they answer, the time they let
 * pass and the resources they give back. Most tests build one or more runs on the same module,
 * change their settings, move them to a state and then compare the board's record or the front-end
 * model with worked numbers. Runs compete for channels, banks, synchronizers, lanes and engines,
 * so the order in which they are started and the moment at which they go out of scope are part of
 * each test. The cold-junction tests at the end drive a separate immediate transfer instead of a
 * run.
 */
#include <qel/krx9/resource_names.h>

#include "frame/device_codes.h"
#include "host/kelvor_task.h"
#include "model/accessories/port.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/kelvor_front_end.h"
#include "model/modules/resampling/shared_blocks.h"
#include "model/modules/resampling/task_manager.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "platform/hosted/hrt/sync.h"
#include "primitives/transfer/kelvor_cjc_transfer.h"
#include "settings/input_transfer_settings.h"
#include "supervisors/channels/resampling_channel_policy.h"
#include "supervisors/timing/kelvor_engine_supervisor.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlGetEngineIndex = 440;
constexpr u32 kControlGetChannelErrors = 805;
constexpr u32 kControlGetChannelPositions = 815;

using namespace nDriverControl;
using namespace std::chrono_literals;
using enum hosted::tTaskState;
using host::kKelvorLowerHalf;
using host::kKelvorUpperHalf;
using testing::ElementsAre;
using testing::IsEmpty;

// FailsAt takes such a source name with a line number, which tells apart refusals that share one
// code. The numbers in the tests must therefore follow when lines move in the supervisors'
// sources.
constexpr char kChannelSource[] = "tKelvorChannelInterfaceSupervisor";
constexpr char kTransferSource[] = "tKelvorCJCImmediateTransferPrimitive";

constexpr u32 kModule = 0x20000;
constexpr u32 kTaskManager = kModule + 0x900;
// 0x20 bytes are eight words of four lanes each, one byte per lane with the lowest lane in the
// lowest byte: lanes 0 to 31.
constexpr model::tWindow kLaneTable = {kModule + 0xE0, 0x20};
// A byte of 0x80 stands for a lane without a channel, so 0x80801114 gives the two lower lanes
// channels 0x14 and 0x11 and leaves the two upper ones empty.
constexpr u32 kNoLanes = 0x80808080;

/// The register with the channels of a synchronizer block.
constexpr u32 channelsOfBlock(u32 block) { return kModule + 0x100 * (block + 1) + 0x10; }

/// A task whose settings a test may change before it first moves.
struct tRun {
  // The settings are built from the member channelList, not from the parameter, which has been
  // moved from by then. This works because channelList is declared before settings.
  tRun(host::tPluggedModule& module, std::vector<u32> given, u32 assignment = kKelvorLowerHalf)
      : module(module),
        channelList(std::move(given)),
        settings(host::kelvorChannels(module, channelList, assignment)) {}

  // The first call builds the supervisors, with transfer as the mark that this has happened.
  // Settings changed before that call are thus seen without more ado, while the tests hand over
  // later changes through configure().
  tStatus2 goTo(hosted::tTaskState state) {
    tStatus2 status;
    if (transfer == nullptr) {
      transfer = host::addResamplingTransfer(task, channelList.size(), status);
      channels = host::addKelvorChannels(task, settings, status);
      engine = host::addKelvorTiming(module, task, channelList, status);
    }
    // A fatal status from the building keeps the task where it is, and the caller gets that status
    // instead of one from a transition.
    if (status.isNotFatal()) task.goTo(state, status);
    return status;
  }
  i32 start() { return goTo(kStarted).getCode(); }

  // Hands the current settings to the channel supervisor without moving the task, so a test can
  // try them in whichever state the run has reached.
  tStatus2 configure() {
    tStatus2 status;
    channels->configure(settings, status);
    return status;
  }

  /// The first points of a run, checked.
  i32 read() {
    tStatus2 status;
    // The read is an argument of the check, so it has ended, and the status carries its outcome,
    // before the check begins.
    host::checkAgainstModel(host::readPoints(transfer, channelList, 2, status), status);
    return status.getCode();
  }

  // The question is a count followed by that many channels. The answer repeats the count, gives
  // one lane per channel in the order asked, and ends with a mask of the synchronizers held: a
  // count of 2 needs 16 bytes, a count of 0 needs 8.
  auto positions(std::vector<u8> question, u32 answerSize) {
    return sendControl(*channels, kControlGetChannelPositions, std::move(question), answerSize);
  }

  /// A filter for a slot of a synchronizer, the first unless another is named.
  void addFilter(u32 slot, u32 delay, std::vector<u32> tableA = {}, std::vector<u32> tableB = {}, size_t dsp = 0) {
    // The tables cross over here: tableA becomes the second list and tableB the first. The group
    // for dsp must exist already; the settings have one per synchronizer, so a run of nine
    // channels has groups 0 and 1.
    tDualListRecord filter{.slot = slot, .delay = delay};
    filter.secondList.assign(tableA);
    filter.firstList.assign(tableB);
    data.listGroups[dsp].records.append(filter);
  }

  host::tPluggedModule& module;
  std::vector<u32> channelList;
  tKelvorChannelConfigSettings settings;
  // Refers to the settings of this same run, so a change made through it is what goTo() and
  // configure() pass on.
  tKelvorChannelConfigData& data = settings.data;
  hosted::tTask task;
  iPrimitiveSupervisor* transfer = nullptr;
  iPrimitiveSupervisor* channels = nullptr;
  iPrimitiveSupervisor* engine = nullptr;
};

std::vector<u32> channelsFrom(u32 first, u32 count) {
  std::vector<u32> channels;
  while (channels.size() < count) channels.push_back(first++);
  return channels;
}

class KelvorClosed : public tDeviceFixture {
 protected:
  KelvorClosed() : tDeviceFixture("8517") {}

  model::tKelvorFrontEnd& frontEnd = board.get<model::tKelvorFrontEnd>();
};

class Kelvor : public KelvorClosed {
 protected:
  Kelvor() {
    // A constructor cannot hold an ASSERT, which returns from its function, so a failed open is
    // reported and the test still goes on.
    EXPECT_EQ(open(), kSuccess);
    // The open writes registers too. With the record cleared, a test can compare complete lists of
    // writes.
    board.clearRecord();
  }

  /// A task that needs every channel, bank and synchronizer in the half that the tests leave alone.
  void expectNothingHeld() {
    // At eight channels to a synchronizer, 32 channels need four synchronizers and all 32 lanes.
    // Runs in the same half can share a bank, so a bank left held by the lower half shows up only
    // because this run asks from the upper one.
    tRun all(module, channelsFrom(0, 32), kKelvorUpperHalf);
    EXPECT_EQ(all.start(), kSuccess);
    EXPECT_EQ(all.read(), kSuccess);
  }
};

TEST_F(KelvorClosed, TheOpenTakesAllChannelsThroughOneCommitEvenIfThatNeverEnds) {
  // The bit reads as set however often it is polled, so the wait for the commit can end only by
  // its time limit, and the open must still succeed.
  board.stickHigh(kTaskManager + 0x08, 1);
  const auto before = hosted::now();
  EXPECT_EQ(open(), kSuccess);
  EXPECT_GE(hosted::now() - before, 10s);
  EXPECT_EQ(frontEnd.channelBits, 0xFFFFFFFF);
  const model::tAccesses writes = board.writes({kTaskManager, 0x80});
  // Only the last four writes count: the mask of all channels, the start of the commit, one more
  // write after it, and the mask cleared again.
  EXPECT_THAT(std::vector(writes.end() - 4, writes.end()),
              ElementsAre(W32(0x00, 0xFFFFFFFF), W32(0x0C, 1), W32(0x2C, 0x10000), W32(0x00, 0)));
}

TEST_F(Kelvor, TheSelfTestComparesOnlyTheModelNumber) {
  u32& identification = board.get<model::tCommonBlock>().identification;
  // The upper 16 bits differ from those of the next value and must not matter. The lower ones
  // decide: 0x8517 passes, 0x8514 fails.
  identification = 0xFFFF8517;
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);
  identification = 0x3A158514;
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
}

// The sensor is not among the interrupt handlers, so even an enabled alarm goes unacknowledged.
TEST_F(Kelvor, LeavesATemperatureAlarmUnanswered) {
  constexpr u32 kSensor = kModule + 0x60;
  constexpr u32 kEnable = 0x2;
  board.write(kSensor, 32, kEnable);
  board.get<model::tTemperatureSensors>().setTooHot(0, true);
  hosted::settle();
  // The one write seen is the test's own from above; an acknowledgement would add a second.
  EXPECT_THAT(board.writesTo(kSensor), ElementsAre(kEnable));
}

TEST_F(Kelvor, ACommitProgramsBankSynchronizerFiltersCalibrationAndLanesInThatOrder) {
  // Holds the first group of lanes, so that the run under test gets lanes 8 and up and its offsets
  // cannot be right by mere luck.
  tRun other(module, {0});
  ASSERT_EQ(other.goTo(kReserved).getCode(), kSuccess);
  tRun run(module, {20, 17}, kKelvorUpperHalf);
  run.data.pairs[0].value = 1;
  run.data.channelRecords[0].secondLongValue = 0x200000001;
  // Both values are wider than their registers. The expected writes keep 24 bits of the first,
  // 0x123456, and 25 bits of the second, 0x1FFFFFF.
  run.data.entries[1] = {.channel = 17, .channelBit = 1, .calibrationA = 0xFF123456, .calibrationB = -1};
  run.addFilter(1, 0, {7, 7}, {9});
  ASSERT_EQ(run.goTo(kCommitted).getCode(), kSuccess);

  // Offsets count from the start of the window. Below 0xE00 only the front end, the lane table and
  // the channel register of block 5 are kept, because the order of the other writes is not the
  // subject here.
  model::tAccesses writes = board.writes({kModule, 0x1000});
  std::erase_if(writes, [](const model::tAccess& write) {
    const bool ofFrontEnd =
        (write.offset >= 0x40 && write.offset < 0x50) || kLaneTable.contains(kModule + write.offset);
    return write.offset < 0xE00 && !ofFrontEnd && kModule + write.offset != channelsOfBlock(5);
  });
  // The pool has given it the second group of lanes, 8 to 15, which block 5 serves in the upper half.
  std::vector<std::pair<u32, u32>> expected = {{0x48, 4},
                                               {0x610, 3},
                                               {0xFBC, 2},
                                               {0xFB8, 1},  //
                                               {0xFA0, 0x10001},
                                               {0xFA4, 7},
                                               {0xFA4, 7},
                                               {0xFA0, 0x10002},
                                               {0xFA4, 9},  //
                                               {0xFAC, 0x10001},
                                               {0xFB0, 7},
                                               {0xFB0, 7},
                                               {0xFAC, 0x10002},
                                               {0xFB0, 9},  //
                                               {0xE40, 0x800000},
                                               {0xE60, 0},
                                               {0xE44, 0x123456},
                                               {0xE64, 0x1FFFFFF},
                                               {0x40, 1 << 17},  //
                                               {0x44, 1 << 17 | 1 << 20}};
  // The lane table is written twice. The first pass fills the unused lanes of the group, 10 to 15,
  // with the first channel, 20 or 0x14; the second empties them to 0x80. Lanes 8 and 9 hold
  // channels 20 and 17 in both.
  for (const auto& [first, second] : {std::pair{0x14141114u, 0x14141414u}, {0x80801114u, kNoLanes}}) {
    for (u32 word = 0; word < 8; ++word) {
      expected.emplace_back(0xE0 + 4 * word, word == 2 ? first : word == 3 ? second : kNoLanes);
    }
  }
  std::vector<std::pair<u32, u32>> seen;
  for (const model::tAccess& write : writes) seen.emplace_back(write.offset, write.value);
  EXPECT_EQ(seen, expected);
  // Bits 8 and 9 are the two lanes of the run, and bit 5 in the next register is its synchronizer.
  EXPECT_THAT(board.writesTo(kTaskManager + 0x80), ElementsAre(0x300));
  EXPECT_THAT(board.writesTo(kTaskManager + 0x84), ElementsAre(0x20));
}

TEST_F(Kelvor, ConcurrentTasksGetEnginesAndLanesOfTheirOwn) {
  tRun first(module, {5, 9});
  tRun wide(module, channelsFrom(16, 10), kKelvorUpperHalf);
  tRun third(module, {6});
  u16 engine = 0;
  for (tRun* run : {&first, &wide, &third}) {
    ASSERT_EQ(run->start(), kSuccess);
    EXPECT_EQ(sendControl(*run->engine, kControlGetEngineIndex, {}, 2).out, packed(engine++));
  }
  for (tRun* run : {&first, &wide, &third}) EXPECT_EQ(run->read(), kSuccess);
  // The first run has lanes 0 to 7, so this one gets the groups from 8 and from 16. Channel 16
  // comes first and has lane 8; channel 25 is the tenth and has lane 17. In the upper half these
  // groups belong to synchronizers 5 and 6, hence 0x60.
  EXPECT_EQ(wide.positions(packed(2u, 25u, 16u), 16).out, packed(2u, 17u, 8u, 0x60u));

  // A task that comes back gets whatever is free then, and its FIFO follows.
  third.goTo(kLinked);
  // Both runs must have let go before either returns. The third then takes the first group, and
  // the first run gets the group that the third had.
  first.goTo(kLinked);
  for (tRun* run : {&third, &first}) {
    ASSERT_EQ(run->start(), kSuccess);
    EXPECT_EQ(run->read(), kSuccess);
  }
  // The fourth group begins at lane 24, so channel 9, second in the list, has lane 25, and
  // synchronizer 3 gives the mask 0x08.
  EXPECT_EQ(first.positions(packed(1u, 9u), 12).out, packed(1u, 25u, 0x08u));
}

TEST_F(Kelvor, ARefusedReservationLeavesNothingHeld) {
  {
    // Seventeen channels take banks 0 to 2 and three of the four synchronizers in the lower half.
    // That sets up each of the refusals below.
    tRun holder(module, channelsFrom(0, 17));
    ASSERT_EQ(holder.goTo(kReserved).getCode(), kSuccess);
    tRun sameChannel(module, {16, 30});
    // Channel 20 is free, but its bank 2 serves the lower half through channel 16 of the holder.
    tRun otherHalfOfABank(module, {30, 20}, kKelvorUpperHalf);
    // Nine channels need two synchronizers, and one is left in the lower half. Sharing bank 2 is
    // no obstacle within the same half.
    tRun tooManySynchronizers(module, channelsFrom(20, 9));
    tRun namesAHeldOne(module, {30}, 0x01);
    for (tRun* run : {&sameChannel, &otherHalfOfABank, &tooManySynchronizers, &namesAHeldOne}) {
      EXPECT_EQ(run->goTo(kReserved).getCode(), kResourceReserved);
    }
  }
  tRun noEntry(module, {1, 2});
  noEntry.data.entries.removeLast();
  EXPECT_THAT(noEntry.goTo(kReserved), FailsAt(kBadState, kChannelSource, 702));
  // Without the task's own clean-up: the supervisor gives back what it reserved before the positions failed.
  tStatus2 own;
  noEntry.channels->reserve(own);
  EXPECT_THAT(own, FailsAt(kBadState, kChannelSource, 702));
  // Nine channels take two synchronizers, so one list group is too few.
  tRun shortList(module, channelsFrom(0, 9));
  shortList.data.listGroups.removeLast();
  EXPECT_EQ(shortList.goTo(kReserved).getCode(), kBadState);
  // The pool takes this index for "any", and the synchronizer that it grants has no such block.
  tRun noSuchBlock(module, {3}, 0x01);
  noSuchBlock.data.channelRecords[0].index = 0xFFFFFFFF;
  EXPECT_EQ(noSuchBlock.goTo(kReserved).getCode(), kBadState);
  // The runs refused since the holder ended are still alive here. What they had reserved must
  // therefore have come back through the refusal itself, not through their destruction.
  expectNothingHeld();
}

TEST_F(Kelvor, SettingsMayNameTheSynchronizer) {
  tRun run(module, {16, 17}, 0x04);
  // The record, the word list and the mask 0x04 given above must agree on synchronizer 2.
  run.data.channelRecords[0].index = run.data.wordLists[0].key = 2;
  ASSERT_EQ(run.start(), kSuccess);
  EXPECT_EQ(run.read(), kSuccess);
  EXPECT_THAT(board.writesTo(channelsOfBlock(2)), ElementsAre(3));
  EXPECT_EQ(run.positions(packed(0u), 8).out, packed(0u, 0x04u));
}

TEST_F(Kelvor, RefusesSettingsThatDoNotAddUp) {
  // The masks name no synchronizer, one in each half (bits 0 and 4), and one beyond the eight
  // there are (bit 8).
  for (const u32 word : {0x00, 0x11, 0x100}) {
    EXPECT_THAT(tRun(module, {0}, word).goTo(kLinked), FailsAt(kBadState, kChannelSource, 505));
  }
  tRun fewRecords(module, channelsFrom(0, 16), 0x03);
  fewRecords.data.channelRecords.removeLast();
  EXPECT_THAT(fewRecords.goTo(kLinked), FailsAt(kBadState, kChannelSource, 495));
  tRun fewBanks(module, {0, 8});
  fewBanks.data.pairs.removeLast();
  EXPECT_EQ(fewBanks.goTo(kLinked).getCode(), kBadState);
  tRun noTiming(module, {0});
  noTiming.settings.common.timingEngineID = kNoRuntimePrimitiveID;
  EXPECT_THAT(noTiming.goTo(kLinked), FailsAt(kBadState, kChannelSource, 116));
}

TEST_F(Kelvor, AReservedTaskTakesOnlySettingsForWhatItHolds) {
  tRun run(module, {5, 9});
  ASSERT_EQ(run.goTo(kConnected).getCode(), kSuccess);
  // Each refusal below starts again from this copy, so that it has a single cause.
  const tKelvorChannelConfigData good = run.data;

  run.data.head.secondMask = kKelvorUpperHalf;
  EXPECT_THAT(run.configure(), FailsAt(kBadState, kChannelSource, 98));
  run.data = good;
  // The task holds channels 5 and 9, which is 0x220; this mask leaves out channel 9.
  run.data.head.channelMask = 0x20;
  EXPECT_THAT(run.configure(), FailsAt(kBadState, kChannelSource, 98));
  run.data = good;
  run.data.wordLists.clear();
  EXPECT_EQ(run.configure().getCode(), kBadState);
  // The refused settings have not replaced the accepted ones: channel 9 still has lane 1 of
  // synchronizer 0.
  EXPECT_EQ(run.positions(packed(1u, 9u), 12).out, packed(1u, 1u, 1u));
  run.data = good;
  // Channel 9 lies in bank 1, so the task does not hold bank 2.
  run.data.pairs[1].bank = 2;
  EXPECT_THAT(run.configure(), FailsAt(kBadState, "tKelvorAdcBankConfigPrimitive", 68));

  run.data = good;
  run.data.pairs[1].value = 1;
  EXPECT_EQ(run.configure().getCode(), kSuccess);
  run.goTo(kReserved);
  ASSERT_EQ(run.start(), kSuccess);
  EXPECT_EQ(run.read(), kSuccess);
  // The settings accepted last outlive the way back to reserved: bank 1 has its bit set, bank 0
  // does not.
  EXPECT_EQ(frontEnd.bankBits, 2u);
}

TEST_F(Kelvor, TheControlCodesCheckTheirBlocks) {
  tRun run(module, {5});
  run.goTo(kLinked);
  EXPECT_THAT(run.positions(packed(0u), 8).status, FailsAt(kResourceNotReserved, kChannelSource, 768));
  run.goTo(kCommitted);
  EXPECT_EQ(run.positions({}, 8).status.getCode(), kBadPointer);
  EXPECT_EQ(run.positions(packed(0u), 0).status.getCode(), kBadPointer);
  // In 32 bits, the size of a question with this count, (count + 1) * 4, wraps to 0. A check done
  // that way would accept these 8 bytes.
  EXPECT_EQ(run.positions(packed(0xFFFFFFFFu, 5u), 64).status.getCode(), kBadState);
  // One channel needs three words, or 12 bytes: the count, its lane and the mask.
  EXPECT_EQ(run.positions(packed(1u, 5u), 8).status.getCode(), kBadState);
  EXPECT_THAT(run.positions(packed(1u, 6u), 12).status, FailsAt(kBadState, kChannelSource, 804));

  board.get<model::tChannelErrors>().flags[1] = 3;
  EXPECT_EQ(sendControl(*run.channels, kControlGetChannelErrors, packed(0x2174u), 4).out, packed(1u));
  EXPECT_THAT(sendControl(*run.channels, kControlGetChannelErrors, packed(1u), 4).status,
              FailsAt(kNotSupported, kChannelSource, 397));
}

TEST_F(Kelvor, TheTimingNeedsItsChannelSupervisorToConnect) {
  hosted::tTask task;
  tStatus2 status;
  host::addResamplingTiming(module, task, host::resamplingTiming({0}), status, "tKelvorVibrexTimingEngineSupervisor");
  task.goTo(kConnected, status);
  EXPECT_THAT(status, FailsAt(kBadState, "tKelvorVibrexTimingEngineSupervisor", 269));
}

TEST_F(Kelvor, TheTimingRefusesAChannelListThatItCouldNotCopy) {
  tVibrexTimingEngineSettings settings;
  settings.data = host::resamplingTiming({0, 1});
  tKelvorVibrexTimingEngineSupervisor supervisor;
  tStatus2 status;
  // Set directly before the call, so that no allocation for the settings above uses the failure
  // up.
  hosted::failAllocation(1);
  supervisor.initialize(settings, nullptr, status);
  EXPECT_EQ(status.getCode(), kMemoryFull);
}

TEST_F(Kelvor, ArmWaitsForTheSlowestFilterThatHasChanged) {
  tRun run(module, {0, 8});
  run.addFilter(0, 200'000, {1});
  run.addFilter(1, 400'000, {2});
  run.data.dspTimingWord = 900'000;
  // Takes the run back, applies the settings as they are now, commits, and times the arm alone, in
  // tenths of a second. The rounding absorbs the small delays of the arm itself.
  const auto holdOff = [&] {
    EXPECT_EQ(run.goTo(kConnected).getCode(), kSuccess);
    EXPECT_EQ(run.configure().getCode(), kSuccess);
    EXPECT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
    const auto before = hosted::now();
    EXPECT_EQ(run.goTo(kArmed).getCode(), kSuccess);
    return std::chrono::round<std::chrono::duration<int, std::deci>>(hosted::now() - before).count();
  };
  // The three delays count in microseconds, and the longest decides: 900'000 gives 9 tenths.
  EXPECT_EQ(holdOff(), 9) << "the PLL has got its reference";

  // Keeps the PLL in use while the other run goes back and forth. Otherwise its 0.9 seconds could
  // hide the shorter waits of the filters.
  tRun keepsPLL(module, {31});
  ASSERT_EQ(keepsPLL.start(), kSuccess);
  EXPECT_EQ(holdOff(), 0);
  // From here on each change counts against the settings applied before it. Slot 0 waits 2 tenths
  // and slot 1 waits 4: a table or calibration switch for slot 0 gives 2, the bank of channel 8
  // gives 4, swapping the two channels disturbs both and gives 4, and no change gives 0.
  run.data.listGroups[0].records[0].secondList[0] = 3;
  EXPECT_EQ(holdOff(), 2);
  run.data.pairs[1].value = 1;
  EXPECT_EQ(holdOff(), 4);
  run.data.entries[0].channelBit = 1;
  EXPECT_EQ(holdOff(), 2);
  std::swap(run.data.wordLists[0].words[0], run.data.wordLists[0].words[1]);
  EXPECT_EQ(holdOff(), 4);
  EXPECT_EQ(holdOff(), 0);
}

TEST_F(Kelvor, ArmWaitsForTheSlowestOfTheTasksSynchronizers) {
  tRun keepsPLL(module, {31});
  ASSERT_EQ(keepsPLL.start(), kSuccess);
  tRun run(module, channelsFrom(0, 9));
  run.addFilter(0, 400'000, {1});
  // The shorter delay belongs to the second synchronizer, so neither the last value, 2, nor the
  // sum, 6, would pass for the expected 4.
  run.addFilter(0, 200'000, {2}, {}, 1);
  ASSERT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
  const auto before = hosted::now();
  EXPECT_EQ(run.goTo(kArmed).getCode(), kSuccess);
  using tDeciseconds = std::chrono::duration<int, std::deci>;
  EXPECT_EQ(std::chrono::round<tDeciseconds>(hosted::now() - before).count(), 4);
}

TEST_F(Kelvor, ARecordOutsideTheTablesFailsTheCommitBeforeAnyLaneIsWritten) {
  using tChange = void (*)(tKelvorChannelConfigData&);
  // Each record lies just outside what exists: lane groups end at 3 and lanes at 31. A key of 1 <<
  // 29 times eight lanes wraps to 0 in 32 bits, so a bound checked after such a product would miss
  // it.
  const std::pair<tChange, i32> cases[] = {{[](auto& data) { data.wordLists[0].key = 4; }, kBadSelector},
                                           {[](auto& data) { data.wordLists[0].key = 1 << 29; }, kBadSelector},
                                           {[](auto& data) { data.wordLists.append({.key = 1}); }, kBadSelector},
                                           {[](auto& data) { data.entries[0].slot = 32; }, kBadState}};
  for (const auto& [change, code] : cases) {
    tRun run(module, {0}, 0x01);
    change(run.data);
    // Cleared in each turn, because the record would otherwise still hold the writes of the run
    // before. That run has ended and given synchronizer 0 back.
    board.clearRecord();
    EXPECT_EQ(run.start(), code);
    EXPECT_THAT(board.writes(kLaneTable), IsEmpty());
    // The one channel of the block was switched on and then taken back when the later step failed.
    EXPECT_THAT(board.writesTo(channelsOfBlock(0)), ElementsAre(1, 0));
  }
}

// Only a channel that a synchronizer serves can move a lane: another channel of the task holds no commit up.
TEST_F(Kelvor, AChannelThatNoSynchronizerServesMovesNoLane) {
  tRun run(module, {0, 8});
  run.data.entries.append({.channel = 1, .slot = 2});
  EXPECT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
}

// The second synchronizer refuses its commit before it writes anything: only the first is uncommitted again.
TEST_F(Kelvor, AFailedCommitTakesBackOnlyTheSynchronizersThatCommitted) {
  tRun run(module, channelsFrom(0, 9));
  // Channels end at 31. Eight of the nine go to the first synchronizer, which explains its 0xFF
  // below, and the ninth leaves the faulty record to the second.
  run.data.channelRecords[1].entries[0].channel = 32;
  EXPECT_EQ(run.goTo(kCommitted).getCode(), kBadSelector);
  EXPECT_THAT(board.writesTo(channelsOfBlock(0)), ElementsAre(0xFF, 0));
  EXPECT_THAT(board.writesTo(channelsOfBlock(1)), IsEmpty());
}

// Without a transfer or window held, each name and operation has a line of its own.
TEST_F(Kelvor, TheTimingConciergeRefusesFromItsOwnLines) {
  tRun run(module, {0});
  ASSERT_EQ(run.goTo(kLinked).getCode(), kSuccess);
  iConciergeSupervisor& concierge = *objectCast<iConciergeSupervisor>(run.engine);
  const tGeneralIdentifier transfer = module.identifier(nPimbrelResourceNames::kKernelTransferResourceName);
  const tGeneralIdentifier window = module.identifier(nResourceNames::kSubsystemWithStreamCircuitMappedIO);
  const tGeneralIdentifier other = module.identifier("TimebaseCal");
  using tOperation = void (*)(iConciergeSupervisor&, const iResourceIdentifier&, tStatus2&);
  // Lambdas without captures convert to the function pointer tOperation, which also settles their
  // auto parameters.
  const tOperation reserve = [](auto& to, const auto& identifier, auto& status) {
    to.reserveResource(identifier, status);
  };
  const tOperation get = [](auto& to, const auto& identifier, auto& status) { to.getResource(identifier, status); };
  const tOperation release = [](auto& to, const auto& identifier, auto& status) {
    to.releaseResource(identifier, status);
  };
  // The rows refer to the identifiers above instead of copying them. Several rows share a code, so
  // the line is what shows which operation and name refused.
  const struct {
    tOperation operation;
    const tGeneralIdentifier& identifier;
    i32 code;
    u32 line;
  } kRows[] = {
      {release, transfer, kResourceNotReserved, 185},
      {release, window, kResourceNotReserved, 195},
      {release, other, kBadState, 204},
      {get, transfer, kResourceNotReserved, 222},
      {get, window, kResourceNotReserved, 230},
      {get, other, kBadSelector, 237},
      {reserve, other, kBadState, 163},
  };
  for (const auto& row : kRows) {
    // A new status for each row, so that no error is carried into the next operation.
    tStatus2 status;
    row.operation(concierge, row.identifier, status);
    EXPECT_THAT(status, FailsAt(row.code, "tKelvorVibrexTimingEngineSupervisor", row.line));
  }
}

TEST_F(Kelvor, OnlyTheFirstOfOverlappingUsersPulsesWhateverBecomesOfThem) {
  tRun first(module, {0});
  tRun second(module, {1});
  first.data.adcBankPulse = second.data.adcBankPulse = 1;
  // Counts the pulses of one commit by the second run, then takes it back to the start for the
  // next count. A result of 0 means that another user is still counted, 1 that none is. Pulses
  // given earlier by the first run do not enter the difference.
  const auto pulsesOfAFreshCommit = [&] {
    const u32 before = frontEnd.pulses;
    EXPECT_EQ(second.goTo(kCommitted).getCode(), kSuccess);
    second.goTo(kInitialized);
    return frontEnd.pulses - before;
  };

  first.goTo(kCommitted);
  EXPECT_EQ(pulsesOfAFreshCommit(), 0u);
  // The uncommit must give back what the commit took, not what the switch says by then. Judged by
  // the new 0, the first run's use would stay counted and the next commit would not pulse.
  first.data.adcBankPulse = 0;
  first.configure();
  first.goTo(kConnected);
  EXPECT_EQ(pulsesOfAFreshCommit(), 1u) << "the switch was turned off while committed";

  first.goTo(kCommitted);
  // The opposite case: the commit took no use, so the uncommit has none to give back although the
  // switch is now on.
  first.data.adcBankPulse = 1;
  first.configure();
  first.goTo(kConnected);
  EXPECT_EQ(pulsesOfAFreshCommit(), 1u) << "it was turned on";

  first.goTo(kCommitted);
  // Without the answer to the uncommit the transition times out, but the use must end all the
  // same.
  board.get<model::tTaskManager>(0).interrupts.withheld = model::tTaskManager::kUncommit;
  EXPECT_EQ(first.goTo(kConnected).getCode(), kHandshakeTimeout);
  EXPECT_EQ(pulsesOfAFreshCommit(), 1u) << "the uncommit failed";

  // This mode makes the commit fail after the settings have been accepted, so a use taken on the
  // way must be undone.
  first.data.tail.mode = 6;
  first.configure();
  EXPECT_EQ(first.start(), kBadSelector);
  EXPECT_EQ(pulsesOfAFreshCommit(), 1u) << "a module's commit failed";
  EXPECT_THAT(board.writesTo(kModule + 0x70), testing::Each(1));
}

TEST_F(Kelvor, APulseSettlesForTenMillisecondsAndIsNeverTakenBack) {
  const auto commitTime = [&](u32 pulse) {
    tRun run(module, {0});
    run.data.adcBankPulse = pulse;
    const hosted::tTime before = hosted::now();
    EXPECT_EQ(run.goTo(kCommitted).getCode(), kSuccess);
    const auto taken = hosted::now() - before;
    EXPECT_EQ(run.goTo(kInitialized).getCode(), kSuccess);
    return taken;
  };
  commitTime(0);  // the first commit of all also sets up what later ones find in place
  const auto without = commitTime(0);
  // Everything but the pulse costs the same in both commits, so the difference is its settling
  // time.
  EXPECT_GE(commitTime(1) - without, 10ms);
  EXPECT_EQ(close(), kSuccess);
  EXPECT_THAT(board.writesTo(kModule + 0x70), ElementsAre(1)) << "neither the release nor the close writes";
}

TEST_F(Kelvor, PublishesTheCalibrationAccessoryOnRequest) {
  board.get<model::tAccessoryPort>().plug<model::tHemlaAccessory>();
  hosted::advance(2s);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_AccessoryLED"), kSuccess);
  // Publishing is refused while the accessory is published. The withdrawal removes the reservation
  // and allows a new request.
  EXPECT_EQ(codeOf(kPublishAccessory), kBadPointer);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_NE(reservation("PXIe_VX_CalAccessory"), kSuccess);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
}

class KelvorColdJunction : public Kelvor {
 protected:
  KelvorColdJunction() { supervisor = host::addKelvorColdJunction(module, task, status); }

  tKelvorCJCImmediateTransferPrimitive& stream() {
    return *objectCast<tKelvorCJCImmediateTransferPrimitive>(
        objectCast<iInputStreamPrimitiveSupervisor>(supervisor)->getStreamPrimitive());
  }
  // The status is dropped because the tests look for a bad layout in the code of the next read.
  void setLayout(u32 channelCount, u32 stride) {
    tStatus2 own;
    stream().setSettings({.channelCount = channelCount, .sampleStride = stride}, own);
  }
  /// The number of samples, and the code.
  std::pair<u32, i32> read(u32 count, u32 timeoutMs = 1000) {
    tStatus2 own;
    // The count is in values, while the result is in samples, each with one value per channel: two
    // values of two channels make one sample.
    const u32 samples = stream().read(count, timeoutMs, values.data(), sizeof values, nullptr, own);
    return {samples, own.getCode()};
  }

  tStatus2 status;
  hosted::tTask task;
  iPrimitiveSupervisor* supervisor = nullptr;
  std::array<i32, 4> values{};
};

TEST_F(KelvorColdJunction, ReadsSignedValuesAfterOnePulse) {
  task.goTo(kStarted, status);
  // Readings are 12-bit two's complement: 0x7FF is 2047 and 0x800 is -2048. The upper four bits
  // are ignored, so 0xF001 reads as 1.
  for (const auto& [raw, value] : {std::pair{0x7FFu, 2047}, {0x800u, -2048}, {0xF001u, 1}, {0xFFFu, -1}}) {
    frontEnd.coldJunction = raw;
    EXPECT_EQ(read(1), std::pair(1u, kSuccess));
    EXPECT_EQ(values[0], value);
  }
  // A stride of 8 bytes puts the values into every second i32. The zeros between them are the
  // array's initial ones, left untouched.
  setLayout(2, 8);
  EXPECT_EQ(read(2), std::pair(1u, kSuccess));
  EXPECT_THAT(values, ElementsAre(-1, 0, -1, 0));
  EXPECT_EQ(frontEnd.pulses, 1u);
}

TEST_F(KelvorColdJunction, RefusesReadsThatItCannotCountOrStore) {
  task.goTo(kStarted, status);
  // Five values need 20 bytes, and the buffer has 16.
  EXPECT_EQ(read(5), std::pair(0u, kBadState));
  EXPECT_EQ(stream().readInPlace(status), 0u);
  EXPECT_EQ(status.getCode(), kReadFormNotSupported);
  for (const auto& [channelCount, stride] : {std::pair{0u, 4u}, {1u, 0u}}) {
    setLayout(channelCount, stride);
    EXPECT_EQ(read(1), std::pair(0u, kBadSelector));
  }
  // The refusals come before the converter's register is touched at all.
  EXPECT_THAT(board.accesses({kModule + 0x74, 4}), IsEmpty());
}

TEST_F(KelvorColdJunction, ATimeOutOrAnAbortEndsARead) {
  // Until the commit, each sample waits for a pulse of its own.
  task.goTo(kConnected, status);
  // Each sample takes a pulse of 10 ms. The first ends within the 15 ms, the second at about 20
  // ms; it still counts, and the read stops there with two of four.
  EXPECT_EQ(read(4, 15), std::pair(2u, kOperationTimeout));
  // The time ran out only after the last value that was asked for, which makes one sample of two channels.
  setLayout(2, 4);
  // An interrupt that finds an error already in its status aborts nothing.
  tStatus2 failed;
  setStatusCode(failed, kBadState);
  supervisor->interrupt(failed);
  EXPECT_EQ(read(2, 15), std::pair(1u, kSuccess));
  task.interrupt(status);
  EXPECT_EQ(read(1), std::pair(0u, kOperationAborted));
  // An error reported after the abort takes its place in what the next read answers.
  stream().onError(kFirmwareFault);
  EXPECT_EQ(read(1), std::pair(0u, kFirmwareFault));
}

// A sample whose conversion fails is not counted, nor are those that would have followed it.
TEST_F(KelvorColdJunction, AReadThatFailsAnswersTheSamplesBeforeTheFailure) {
  task.goTo(kStarted, status);
  hosted::failAcquisition(1, kSystemFault);  // the lock of the first conversion
  EXPECT_EQ(read(3), std::pair(0u, kSystemFault));
  // The failure strikes once and is not kept, so the same read succeeds without a restart.
  EXPECT_EQ(read(3), std::pair(3u, kSuccess));
}

TEST_F(KelvorColdJunction, RefusesActionsOutOfTurn) {
  task.goTo(kReserved, status);
  // Commit and uncommit are refused for the state, since the transfer gets its switch on
  // connecting; arm and disarm are not supported at all. The last code is no action, so the
  // supervisor refuses it itself, under its own source name.
  const std::tuple<u32, i32, const char*, int> cases[] = {
      {kActionCommit, kBadState, kTransferSource, 66},
      {kActionArm, kNotSupported, kTransferSource, 75},
      {kActionDisarm, kNotSupported, kTransferSource, 94},
      {kActionUncommit, kBadState, kTransferSource, 104},
      {805, kNotSupported, "tKelvorCJCImmediateTransferSupervisor", 177}};
  for (const auto& [code, error, file, line] : cases) {
    EXPECT_THAT(sendControl(*supervisor, code).status, FailsAt(error, file, line));
  }
  // A disconnect takes the accessory switch away from the transfer again.
  task.goTo(kConnected, status);
  task.goTo(kReserved, status);
  EXPECT_THAT(sendControl(*supervisor, kActionCommit).status, FailsAt(kBadState, kTransferSource, 66));
}

}  // namespace
}  // namespace nQelVarnel100
