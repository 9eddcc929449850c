/*
 * Runs the resampling driver against a modelled board and checks the registers it writes, the
 * values it returns and the claims it leaves behind. Small task helpers build their supervisors on
 * the first move and then go to whatever state a test names; the board records each access, so a
 * test clears the record, makes one move and compares the writes. Models are also changed
 * directly, with stuck bits, raised faults or altered measurements, to force the error paths. The
 * helpers of one test share one board, and so compete for its channels, synchronizers, fault
 * detection switch and raw stream. Claims are therefore tested by letting a second task try to
 * take what the first should have given back.
 */
#include <qel/krx9/resource_names.h>
#include <qel/status/description.h>

#include "drivers/resampling/lumbra_driver.h"
#include "host/lumbra_task.h"
#include "model/accessories/port.h"
#include "model/controller/endpoint.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/lumbra_front_end.h"
#include "model/modules/resampling/raw_stream.h"
#include "model/modules/resampling/shared_blocks.h"
#include "platform/hosted/kernel/clock.h"
#include "platform/hosted/krx9/recorders.h"
#include "supervisors/channels/lumbra_fault_detection_supervisor.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlTakeFaultsA = 908;
constexpr u32 kControlTakeFaultsB = 909;

using namespace nDriverControl;
using namespace std::chrono_literals;
using enum hosted::tTaskState;
using testing::ElementsAre;
using testing::IsEmpty;

// These offsets count from the start of the board's registers, as the observer and writesTo() see
// them: kBoardControl is 0x20F14. The lists that writes() returns count from the start of the
// range asked for, so the same register appears there as 0xF14.
constexpr u32 kModule = 0x20000;
constexpr u32 kExcitationCommand = kModule + 0xA40;
constexpr u32 kAnalogBoard = kModule + 0xF00;
constexpr u32 kFaultCommand = kAnalogBoard + 0x10;
constexpr u32 kBoardControl = kAnalogBoard + 0x14;

// Makes the fixture's control() public, so that tDetection, which is not a fixture itself, can
// call it.
struct tSupervisorCalls : tSupervisorFixture {
  using tSupervisorFixture::control;
};

/// A task that gets its supervisors when it first moves.
struct tLazyTask {
  virtual ~tLazyTask() = default;
  // Must set supervisor: goTo() takes a null pointer to mean that nothing has been built yet and
  // would build a second time.
  virtual void build(tStatus2& status) = 0;

  // Building on the first move lets a test change the helper's settings after constructing it. The
  // status is new for each call, so an error from one move does not carry into the next, and a
  // refused task can be moved again.
  tStatus2 goTo(hosted::tTaskState state) {
    tStatus2 status;
    if (supervisor == nullptr) build(status);
    task.goTo(state, status);
    return status;
  }
  i32 codeAt(hosted::tTaskState state) { return goTo(state).getCode(); }

  hosted::tTask task;
  iPrimitiveSupervisor* supervisor = nullptr;
};

struct tInput : tLazyTask {
  tInput(host::tPluggedModule& module, const std::vector<u32>& channels, u32 synchronizer = 0, bool singlePoint = false)
      : module(module),
        channels(channels),
        singlePoint(singlePoint),
        settings(host::lumbraChannels(module, channels, synchronizer, singlePoint)) {}

  // The supervisor kept for control calls is the one for the channels; the transfer is kept apart
  // because read() needs it. Single-point tasks differ only in the kind of transfer they add.
  void build(tStatus2& status) override {
    transfer = singlePoint
                   ? host::addInputTransfer(module, task, host::tInputMode::kSinglePoint, channels.size(), status)
                   : host::addResamplingTransfer(task, channels.size(), status);
    host::addResamplingTiming(module, task, host::resamplingTiming(channels), status);
    supervisor = host::addLumbraChannels(task, settings, status);
  }

  /// Also checks that the values are of this task's channels.
  i32 read() {
    // Reads one point per channel. The first sample without its low 8 bits is handed over as the
    // reference for the comparison with the model, which is skipped after a fatal error because
    // there may be no point to index.
    tStatus2 status;
    const host::tSamples samples = host::readPoints(transfer, channels, 1, status);
    if (status.isNotFatal()) host::checkAgainstModel(samples, status, samples.points[0][0] >> 8);
    return status.getCode();
  }

  host::tPluggedModule& module;
  const std::vector<u32> channels;
  const bool singlePoint;
  tLumbraChannelConfigSettings settings;
  iPrimitiveSupervisor* transfer = nullptr;
};

// With enabled false the task still adds a detection supervisor, one that claims the switch in the
// off position. It therefore conflicts with a task that wants it on, and is not the same as a task
// without any detection.
struct tDetection : tLazyTask {
  tDetection(host::tPluggedModule& module, bool enabled, u8 mask = 0xF)
      : module(module), enabled(enabled), mask(mask) {}
  void build(tStatus2& status) override {
    supervisor = host::addLumbraFaultDetection(module, task, mask, enabled, status);
  }
  // The default of 4 bytes fits the u32 that the fault controls return; tests pass other sizes to
  // provoke the size checks.
  auto control(u32 code, u32 outSize = 4) { return tSupervisorCalls::control(*supervisor, code, {}, outSize); }

  host::tPluggedModule& module;
  const bool enabled;
  const u8 mask;
};

struct tStream : tLazyTask {
  tStream(host::tPluggedModule& module, u8 kind, u8 value) : module(module), source{.kind = kind, .value = value} {}
  void build(tStatus2& status) override { supervisor = host::addLumbraRawStream(module, task, {source}, status); }

  host::tPluggedModule& module;
  const tInternalStreamChannel source;
};

class Lumbra : public tDeviceFixture {
 protected:
  // EXPECT is used because googletest's ASSERT macros return from the function, which a
  // constructor does not allow.
  Lumbra() : tDeviceFixture("8557") { EXPECT_EQ(open(), kSuccess); }

  /// From the excitation block to the end of the analog board, without the engines' FIFO adapters.
  model::tAccesses frontEndWrites() const {
    model::tAccesses writes = board.writes({kModule, 0x1000});
    // Keeps offsets 0xA20 to 0xA5F and 0xE00 to 0xFFF. A synchronizer write at 0x300, for example,
    // is dropped, so the expected lists hold nothing of timing or transfer.
    std::erase_if(writes, [](const model::tAccess& write) {
      return write.offset < 0xA20 || (write.offset >= 0xA60 && write.offset < 0xE00);
    });
    return writes;
  }

  /// A fault detection that is on, initialized and reserved outside any task.
  void reserveDetectionAlone(tLumbraFaultDetectionSupervisor& supervisor, tStatus2& status) const {
    // The caller has to unreserve the supervisor, since no task does it. The status is passed on
    // unchecked because one test expects the reservation to be refused.
    tLumbraFaultDetectionSettings settings;
    settings.guid = module.guid;
    settings.enabled = 1;
    supervisor.initialize(settings, nullptr, status);
    supervisor.reserve(status);
  }

  model::tLumbraExcitation& excitation = board.get<model::tLumbraExcitation>();
  model::tLumbraAnalogBoard& analogBoard = board.get<model::tLumbraAnalogBoard>();
};

// ---- Channels

TEST_F(Lumbra, TheOpenLoadsEachDspWithTheLowpassFilter) {
  for (u32 channel = 0; channel < 4; ++channel) {
    EXPECT_THAT(board.writesTo(kModule + 0xE80 + 0x20 * channel), ElementsAre(0x800000C3));
    const std::vector<i32>& table = board.get<model::tLumbraDsp>(channel).coefficients;
    // Has to be an ASSERT: the next line indexes up to 97, the last of 98 entries.
    ASSERT_EQ(table.size(), 98u);
    EXPECT_THAT((std::array{table[0], table[45], table[97]}), ElementsAre(50528139, -326884, -16767));
  }
  EXPECT_THAT(board.writes({kAnalogBoard, 0x4C}), IsEmpty());
}

TEST_F(Lumbra, AChannelIsThisConversationWithTheFrontEnd) {
  tInput input(module, {2});
  // Nearly every word has a value of its own, so that each can be recognized in the expected
  // writes: 0xC0 arrives at 0xE08, 0xB0B0 in the low half of 0xF24.
  input.settings.data.entries[0] = {2, 0xE1, 0xC0, 0xC1, 0xC2, 0xD0, 0xFFFFFFFF, 5, 0, 1, 7, 1, 1, 0xB0B0};
  // One register holds a selector byte for each of the four channels. Channel 2 may change only
  // bits 23..16, so 0x01010102 has to become 0x01030102 with its neighbours' bytes intact.
  excitation.selectors = 0x01010102;
  board.clearRecord();
  const hosted::tTime before = hosted::now();
  ASSERT_EQ(input.codeAt(kCommitted), kSuccess);
  EXPECT_GE(hosted::now() - before, 15ms);
  EXPECT_THAT(frontEndWrites(),
              ElementsAre(W32(0xA28, 0xE1), W32(0xE08, 0xC0), W32(0xE18, 0xC1), W32(0xE48, 0xC2), W32(0xF08, 0x10),
                          W32(0xF24, 0x5A82B0B0), W32(0xEC8, 5), W32(0xEC0, 0x010100C3), W32(0xED0, 0xD0),
                          W32(0xED4, 0xFFFFFFFF), W32(0xF08, 0x10010), W32(0xA48, 0x01030102), W32(0xA40, 0x120000)));
  EXPECT_TRUE(excitation.isOn(2));

  // The excitation command has one byte per channel, so for channel 2 the values are shifted by
  // 16: 0x12 switches on as 0x120000, and 0x20 followed by 0x22 switches off as 0x200000 and
  // 0x220000. The times are recorded too, because the two steps must lie at least 15 ms apart.
  std::vector<std::pair<u64, hosted::tTime>> commands;
  board.observe([&](const model::tAccess& access) {
    if (access.offset == kExcitationCommand) commands.emplace_back(access.value, board.schedule().now());
  });
  ASSERT_EQ(input.codeAt(kConnected), kSuccess);
  // The observer holds the local vector by reference, and would also add the commands of the
  // commit below to it.
  board.observe({});
  ASSERT_THAT(commands, ElementsAre(testing::Key(0x200000u), testing::Key(0x220000u)));
  EXPECT_GE(commands[1].second - commands[0].second, 15ms);

  // A second commit with the same settings repeats only the DSP words and the excitation command.
  // Calibration, board switch and selector are already in place and are not written again.
  board.clearRecord();
  ASSERT_EQ(input.codeAt(kCommitted), kSuccess);
  EXPECT_THAT(frontEndWrites(),
              ElementsAre(W32(0xEC0, 0x010100C3), W32(0xED0, 0xD0), W32(0xED4, 0xFFFFFFFF), W32(0xA40, 0x120000)));
}

TEST_F(Lumbra, OnlyANewCalibrationOrDspWordIsApplied) {
  using tEntry = tLumbraChannelEntry;
  // Pairs a word of the entry with whether changing it must cause another apply. The rows depend
  // on their order: the entry is kept from row to row, so each commit differs from the one before
  // in exactly one word.
  const std::pair<u32 tEntry::*, bool> cases[] = {
      {&tEntry::boardSwitch, true},  // the first commit applies whatever it has
      {&tEntry::calibration0, true}, {&tEntry::calibration1, true}, {&tEntry::calibration2, true},
      {&tEntry::dspWord0, true},     {&tEntry::dspWord1, true},     {&tEntry::dspBit24, true},
      {&tEntry::dspBit16, false},    {&tEntry::excitation, false},  {&tEntry::commandChoice, false},
  };
  tEntry entry{.channel = 1};
  for (const auto& [word, applied] : cases) {
    entry.*word = 1;
    // A new task for each row, so the last applied words must be remembered beyond the life of the
    // task that wrote them.
    tInput input(module, {1});
    input.settings.data.entries[0] = entry;
    board.clearRecord();
    ASSERT_EQ(input.codeAt(kCommitted), kSuccess);
    // Channel 1's register on the analog board is at 4 * 1, and bit 16 is the apply. The count is
    // compared with a bool, so it must be exactly one or none.
    EXPECT_EQ(std::ranges::count(board.writesTo(kAnalogBoard + 4), 0x10000), applied);
  }
}

TEST_F(Lumbra, AChannelThatDoesNotExistWritesNothing) {
  // 4 is the first number past the four channels, and 255 the largest a u8 holds.
  for (const u8 channel : {4, 255}) {
    // The valid channel 0 comes first, so the failure strikes a commit that already has a good
    // channel in hand.
    tInput input(module, {0, 1});
    input.settings.data.entries[1].channel = channel;
    input.settings.data.entries[1].calibration0 = 0x77;
    board.clearRecord();
    EXPECT_EQ(input.codeAt(kCommitted), kBadSelector);
    // Channel 0 uses the lowest byte, so this is its switch-off pair. There is no 0x12 before it:
    // the commit fails before the excitation comes on.
    EXPECT_THAT(board.writesTo(kExcitationCommand), ElementsAre(0x20, 0x22));
    for (const model::tAccess& write : frontEndWrites()) EXPECT_NE(write.value, 0x77u);
    EXPECT_FALSE(board.get<model::tClocking>().isInUse());
  }
}

// Its channel primitives know one kind of channel error, in the first error register.
TEST_F(Lumbra, TheChannelErrorCodeKnowsOneKind) {
  constexpr u32 kControlGetChannelErrors = 805;
  tInput input(module, {1, 2});
  ASSERT_EQ(input.codeAt(kCommitted), kSuccess);
  // The task has channels 1 and 2, mask 0b0110. The first register gives 0b1011 & 0b0110 = 0b0010,
  // so the bits stand for channel numbers, not positions in the task, and channels 0 and 3 of
  // other tasks are left out. The second register would have given 0b0110, which shows that it is
  // not the one read.
  board.get<model::tChannelErrors>().flags[0] = 0b1011;
  board.get<model::tChannelErrors>().flags[1] = 0b0110;
  EXPECT_EQ(sendControl(*input.supervisor, kControlGetChannelErrors, packed(0x2174u), 4).out, packed(u32{0b0010}));
  // An unknown kind still returns its output, set to zero, together with the error.
  const tControlReply other = sendControl(*input.supervisor, kControlGetChannelErrors, packed(0x2175u), 4);
  EXPECT_EQ(other.out, packed(0u));
  EXPECT_THAT(other.status, FailsAt(-50256, "tResamplingVibrexChannelInterfaceSupervisor", 263));
}

TEST_F(Lumbra, FourTasksRunAtOnceOnEnginesOfTheirOwn) {
  // Synchronizer numbers repeat because each engine has its own set: number 3 is at 0x300 + 3 *
  // 0x40 = 0x3C0 for the buffered engine and at 0x4C0 for the single-point one.
  tInput inputs[] = {{module, {3}, 0}, {module, {2}, 0, true}, {module, {1}, 3}, {module, {0}, 3, true}};
  for (tInput& input : inputs) ASSERT_EQ(input.codeAt(kStarted), kSuccess);
  for (tInput& input : inputs) EXPECT_EQ(input.read(), kSuccess);
  for (const u32 synchronizer : {0x300, 0x400, 0x3C0, 0x4C0}) {
    EXPECT_FALSE(board.writes({kModule + synchronizer, 0x20}).empty());
  }

  // Ending the task of channel 3 must leave channel 2 excited and readable, although both share
  // the excitation registers.
  inputs[0].goTo(kInitialized);
  EXPECT_FALSE(excitation.isOn(3));
  EXPECT_TRUE(excitation.isOn(2));
  EXPECT_EQ(inputs[1].read(), kSuccess);
}

// Morvik commits in the other order.
TEST_F(Lumbra, TheSynchronizerIsCommittedBeforeTheChannels) {
  tInput input(module, {2});
  // Connecting first and then clearing the record leaves only the writes of the commit to be
  // ordered.
  ASSERT_EQ(input.codeAt(kConnected), kSuccess);
  board.clearRecord();
  ASSERT_EQ(input.codeAt(kCommitted), kSuccess);
  const model::tAccesses writes = board.writes({kModule, 0x1000});
  const auto synchronizer = std::ranges::find_if(
      writes, [](const model::tAccess& write) { return write.offset >= 0x300 && write.offset < 0x340; });
  const auto commitCommand = std::ranges::find_if(
      writes, [](const model::tAccess& write) { return write.offset == 0x10C && write.value == 1; });
  ASSERT_NE(commitCommand, writes.end());
  // Iterators into one list compare by position. A synchronizer that was never written would be
  // end() and fail here as well; a missing commit command would pass, which is why it is asserted
  // first.
  EXPECT_LT(synchronizer, commitCommand);
}

TEST_F(Lumbra, ATaskThatIsRefusedAChannelOrASynchronizerHoldsNothing) {
  tInput first(module, {0});
  ASSERT_EQ(first.codeAt(kStarted), kSuccess);
  // Each refused task also asks for something that is free: this one for channel 1 and
  // synchronizer 1, the next for channel 1. The claims made before the refusal have to be undone.
  tInput sameChannel(module, {0, 1}, 1);
  tInput sameSynchronizer(module, {1}, 0);
  EXPECT_EQ(sameChannel.codeAt(kReserved), kResourceReserved);
  EXPECT_EQ(sameSynchronizer.codeAt(kReserved), kResourceReserved);
  sameChannel.goTo(kLinked);
  sameSynchronizer.goTo(kLinked);

  // Together with the first task these use all four channels and all four synchronizers, so any
  // claim left by a refused task makes one of them fail.
  tInput others[] = {{module, {1}, 1}, {module, {2}, 2}, {module, {3}, 3}};
  for (tInput& input : others) EXPECT_EQ(input.codeAt(kStarted), kSuccess);
}

TEST_F(Lumbra, ANewAccessoryEndsTheTaskOfEveryEngine) {
  tInput inputs[] = {{module, {0}, 0}, {module, {1}, 1}};
  for (tInput& input : inputs) ASSERT_EQ(input.codeAt(kStarted), kSuccess);
  board.get<model::tAccessoryPort>().plug();
  hosted::advance(500ms);
  for (tInput& input : inputs) EXPECT_EQ(input.read(), kAccessoryChanged);
}

// A push into pages that have been freed is a violation.
TEST_F(Lumbra, TheAccessoryMayPushAtAnyMomentOfTheClose) {
  model::tEndpoint& endpoint = board.get<model::tEndpoint>();
  ASSERT_EQ(endpoint.base(), kModule);
  ASSERT_TRUE(endpoint.isPushing(0));
  // Pushes on every register access of the close, so that whichever step comes between stopping
  // the accessory and freeing its pages is covered. The assertion above matters: without a running
  // push the test would prove nothing.
  board.observe([&](const model::tAccess&) { endpoint.push(0); });
  EXPECT_EQ(close(), kSuccess);
  EXPECT_FALSE(endpoint.isPushing(0));
  board.observe({});
}

using LumbraThreaded = Lumbra;

// The alias gives the threaded tests a suite name of their own, which a filter can select, while
// the fixture stays the same.
TEST_F(LumbraThreaded, TasksThatCommitAtOnceKeepEachOthersExcitation) {
  tInput inputs[] = {{module, {0}, 0}, {module, {3}, 1}};
  for (tInput& input : inputs) {
    input.settings.data.entries[0].excitationSelect = 3;
    // Both tasks are connected before the threads start, so only the commits race.
    ASSERT_EQ(input.codeAt(kConnected), kSuccess);
  }
  {
    const auto commit = [](tInput& input) { EXPECT_EQ(input.codeAt(kCommitted), kSuccess); };
    hosted::tThread first([&] { commit(inputs[0]); });
    hosted::tThread second([&] { commit(inputs[1]); });
  }
  // Channel 0 has the lowest byte and channel 3 the highest. If the two commits interleaved
  // between reading and writing this shared register, one of the threes would be lost.
  EXPECT_EQ(excitation.selectors, 0x03000003u);
  EXPECT_TRUE(excitation.isOn(0) && excitation.isOn(3));
}

// ---- Fault detection

TEST_F(Lumbra, TheDetectionIsOnFromTheFirstCommitToTheLastUncommit) {
  tDetection first(module, true);
  tDetection second(module, true);
  ASSERT_EQ(first.codeAt(kCommitted), kSuccess);
  ASSERT_EQ(second.codeAt(kCommitted), kSuccess);
  // One of two users leaves, so the detection stays on, and a task that wants it off is refused
  // until the second has gone too.
  first.goTo(kInitialized);
  EXPECT_TRUE(analogBoard.isDetecting());

  tDetection without(module, false);
  const tStatus2 refusal = without.goTo(kReserved);
  EXPECT_THAT(refusal, FailsAt(kPropertyConflict, "tLumbraFaultDetectionSupervisor", 131));
  EXPECT_THAT(refusal.getDescription()->getItems(), ElementsAre(tReportItem{43, 0x30FF}));

  second.goTo(kInitialized);
  EXPECT_EQ(without.codeAt(kCommitted), kSuccess);
  without.goTo(kInitialized);
  // Four tasks' worth of moves produce just two writes: 0x200 from the first commit and 0 from the
  // last uncommit. Neither the second user nor the task with the detection off touches the
  // register.
  EXPECT_THAT(board.writesTo(kBoardControl), ElementsAre(0x200, 0));
}

TEST_F(LumbraThreaded, ATaskThatLeavesDoesNotSwitchTheDetectionOffForOneThatComes) {
  tDetection leaving(module, true);
  tDetection coming(module, true);
  ASSERT_EQ(leaving.codeAt(kCommitted), kSuccess);
  ASSERT_EQ(coming.codeAt(kConnected), kSuccess);
  {
    // Either order must end with the detection on. If the newcomer is first, the count goes from 1
    // to 2 and back to 1; if it is second, the detection goes off and on again. Only when counting
    // and switching are split could the 0 land after the newcomer's commit.
    hosted::tThread first([&] { EXPECT_EQ(leaving.codeAt(kConnected), kSuccess); });
    hosted::tThread second([&] { EXPECT_EQ(coming.codeAt(kCommitted), kSuccess); });
  }
  EXPECT_TRUE(analogBoard.isDetecting());
}

TEST_F(Lumbra, ADetectionThatCouldNotBeSwitchedOnIsNotCounted) {
  tDetection detection(module, true);
  // Two different stuck bits make the commit fail with the same code. The same task then tries
  // again without being rebuilt.
  board.stickHigh(kBoardControl, 1 << 12);
  EXPECT_THAT(detection.goTo(kCommitted), FailsAt(kBadState, "tLumbraFaultDetectionPrimitive", 128));
  board.unstick(kBoardControl);
  board.stickHigh(kBoardControl, 1 << 14);
  EXPECT_EQ(detection.codeAt(kCommitted), kBadState);
  board.unstick(kBoardControl);
  EXPECT_EQ(detection.codeAt(kCommitted), kSuccess);
  detection.goTo(kConnected);
  // The failed attempts account for the first pair and the good commit with its uncommit for the
  // second. Had a failure been counted, the good commit would not have been the first user and
  // would have written nothing.
  EXPECT_THAT(board.writesTo(kBoardControl), ElementsAre(0x200, 0, 0x200, 0));
}

TEST_F(Lumbra, AnUncommitWithoutACommitLeavesTheCountAtZero) {
  tDetection detection(module, true);
  ASSERT_EQ(detection.codeAt(kReserved), kSuccess);
  // Nothing is committed yet, so both calls must succeed without a write. A count that went below
  // zero would keep the next commit from being seen as the first, and 0x200 would be missing from
  // the record.
  EXPECT_EQ(detection.control(kActionUncommit).status.getCode(), kSuccess);
  EXPECT_EQ(detection.control(kActionUncommit).status.getCode(), kSuccess);
  ASSERT_EQ(detection.codeAt(kCommitted), kSuccess);
  EXPECT_TRUE(analogBoard.isDetecting());
  detection.goTo(kReserved);
  EXPECT_FALSE(analogBoard.isDetecting());
  EXPECT_THAT(board.writesTo(kBoardControl), ElementsAre(0x200, 0));
}

TEST_F(Lumbra, ATaskWithoutTheDetectionNeverSwitchesItOff) {
  tLumbraFaultDetectionSupervisor abandoned;
  tStatus2 status;
  reserveDetectionAlone(abandoned, status);
  abandoned.control(kActionCommit, nullptr, nullptr, status);
  abandoned.unreserve(status);  // left without an uncommit: the circuit keeps that user
  ASSERT_EQ(status.getCode(), kSuccess);

  // The reservation was given back, so a task with the detection off is accepted even though the
  // circuit is still on. Neither its start nor its end may write 0 to the board control.
  tDetection without(module, false);
  ASSERT_EQ(without.codeAt(kStarted), kSuccess);
  without.goTo(kInitialized);
  EXPECT_TRUE(analogBoard.isDetecting());
  EXPECT_THAT(board.writesTo(kBoardControl), ElementsAre(0x200));
}

TEST_F(Lumbra, ATaskTakesTheFaultsOfItsOwnChannels) {
  tDetection detection(module, true, 0x15);
  ASSERT_EQ(detection.codeAt(kLinked), kSuccess);
  // Before the reservation there is no hardware to ask, so the control is refused.
  EXPECT_EQ(detection.control(kControlTakeFaultsA).status.getCode(), kBadPointer);
  ASSERT_EQ(detection.codeAt(kStarted), kSuccess);
  EXPECT_THAT(board.writesTo(kFaultCommand), ElementsAre(0x00080008, 0x00100010));

  analogBoard.faults = 0x1818;
  // Neither refused size may clear a fault: the next call still has to return the full 0x1818.
  EXPECT_EQ(detection.control(kControlTakeFaultsA, 0).status.getCode(), kBadPointer);
  EXPECT_EQ(detection.control(kControlTakeFaultsA, 3).status.getCode(), kBadState);
  // Each control returns the whole register as it was and then clears its own bit. The first
  // returns 0x1818 and clears 0x0008, the second returns 0x1810 and clears 0x0010, leaving 0x1800
  // behind.
  EXPECT_EQ(detection.control(kControlTakeFaultsA).out, packed(u32{0x1818}));
  EXPECT_EQ(detection.control(kControlTakeFaultsB).out, packed(u32{0x1810}));
  EXPECT_EQ(analogBoard.faults, 0x1800u);
  EXPECT_THAT(detection.control(kActionArm).status, FailsAt(kNotSupported, "tLumbraFaultDetectionSupervisor", 245));
}

TEST_F(Lumbra, AReservedDetectionIgnoresSettingsAndIsReleasedUnderAnError) {
  tLumbraFaultDetectionSettings settings;
  settings.enabled = 1;
  tLumbraFaultDetectionSupervisor supervisor;
  tStatus2 status;
  supervisor.initialize(settings, nullptr, status);
  supervisor.reserve(status);
  EXPECT_EQ(status.getCode(), kResourceNotFound);  // no such device
  EXPECT_LT(supervisor.getState(), tSupervisorState::kReserved);

  // Clears the error so that the second attempt starts from a good status; the supervisor itself
  // is used again.
  releaseStatus2(status);
  settings.guid = module.guid;
  supervisor.configure(settings, status);
  supervisor.reserve(status);
  // From here on the supervisor is reserved, so neither the changed flag nor settings of another
  // type may have an effect: the commit below still switches the detection on.
  settings.enabled = 0;
  supervisor.configure(settings, status);
  supervisor.configure(tLumbraChannelConfigSettings(), status);
  supervisor.control(kActionCommit, nullptr, nullptr, status);
  EXPECT_TRUE(analogBoard.isDetecting());
  supervisor.control(kActionUncommit, nullptr, nullptr, status);

  // Cleanup has to run even when the status already holds an error, and must not replace that
  // error. The stream in the last line can only reserve if the claims are really gone.
  setTStatus2(status, kBadMode);
  supervisor.unreserve(status);
  EXPECT_EQ(status.getCode(), kBadMode);
  EXPECT_EQ(tStream(module, 8, 0).codeAt(kReserved), kSuccess);
}

TEST_F(Lumbra, ADetectionRefusedTheBoardsSourceGivesItsSwitchBackAndMayTryAgain) {
  // The stream shares GenPurpose_B with a detection that is on, but not GenPurpose_C.
  tStream stream(module, 8, 103);
  ASSERT_EQ(stream.codeAt(kReserved), kSuccess);
  tLumbraFaultDetectionSupervisor refused;
  tStatus2 status;
  reserveDetectionAlone(refused, status);
  EXPECT_EQ(status.getCode(), kResourceReserved);
  stream.goTo(kInitialized);

  // Nobody unreserves a refused supervisor: a task of the other owner finds GenPurpose_B free.
  EXPECT_EQ(tDetection(module, false).codeAt(kReserved), kSuccess);
  releaseStatus2(status);
  refused.reserve(status);
  EXPECT_EQ(status.getCode(), kSuccess);
  refused.unreserve(status);
  // This stream conflicts with a detection that is on, so its success shows that the switch was
  // given back.
  EXPECT_EQ(tStream(module, 0, 0).codeAt(kReserved), kSuccess);
}

// ---- The raw stream

TEST_F(Lumbra, TheStreamAndTheDetectionShareTheBoardOnlyWhereTheyAgree) {
  struct tCase {
    u8 kind;
    u8 value;
    bool enabled;
    i32 code;
  };
  // Kind 0 shares the board with a detection that is off and conflicts over the switch with one
  // that is on. Kind 8 is refused in both rows because the board's source itself is taken.
  for (const tCase row : {tCase{0, 0, false, kSuccess},
                          {0, 0, true, kPropertyConflict},
                          {8, 3, false, kResourceReserved},
                          {8, 103, true, kResourceReserved}}) {
    tDetection detection(module, row.enabled);
    tStream stream(module, row.kind, row.value);
    ASSERT_EQ(stream.codeAt(kStarted), kSuccess);
    EXPECT_EQ(detection.codeAt(kStarted), row.code);
    if (row.code == kSuccess) continue;
    // The refused task has kept no claim.
    stream.goTo(kInitialized);
    // Asks for the opposite position of the switch, which would conflict with any claim the
    // refused detection had kept.
    EXPECT_EQ(tDetection(module, !row.enabled).codeAt(kReserved), kSuccess);
  }
}

TEST_F(Lumbra, TheStreamHasTheFifthTransferAndItsOwnInterrupt) {
  const auto& transfer =
      hosted::recordOf(get<iKernelTransferResource>(nPimbrelResourceNames::kKernelTransferResourceName, 33));
  // Channels count from zero, so 4 is the fifth.
  EXPECT_EQ(transfer.transfer.dmaChannel, 4);
  EXPECT_EQ(transfer.transfer.streamCircuit, 4u);
  // The DMA window starts 0x4000 into the BAR, so subtracting that gives the base from which the
  // other windows are checked.
  const u64 bar = hosted::recordOf(get<iMappedIOResource>(nResourceNames::kDMAMappedIO)).address - 0x4000;
  const auto windowOf = [&](i32 number) {
    return hosted::recordOf(get<iMappedIOResource>(nResourceNames::kSubsystemWithStreamCircuitMappedIO, number));
  };
  EXPECT_EQ(windowOf(0).address, bar + 0x24000);
  EXPECT_EQ(windowOf(33), (hosted::tMappedIORecord{bar + 0x2C000, 0x1000, {1, 0xC00, 0x90}, 4, 1}));

  // Collects the errors in order of arrival. It is a local object, so it has to be detached from
  // the notifier before the test ends.
  struct tObserver : iHardwareEventObserver {
    void onError(i32 code) override { errors.push_back(code); }
    void onNotice(i32) override {}
    std::vector<i32> errors;
  } observer;
  tStatus2 status;
  transfer.notifier->attach(&observer, status);
  tStream stream(module, 2, 1);
  ASSERT_EQ(stream.codeAt(kStarted), kSuccess);
  board.get<model::tRawStream>().interrupts.raise(model::tRawStream::kOverflow);
  // Settling after each fault keeps the two errors from arriving together, since their order is
  // checked.
  hosted::settle();
  board.get<model::tClocking>().fail(model::tClocking::kLockLost);
  hosted::settle();
  transfer.notifier->detach(status);
  EXPECT_THAT(observer.errors, ElementsAre(kSamplesOverwritten, kPLLUnlocked));
}

// ---- The self-test

TEST_F(Lumbra, TheSelfTestHoldsEachResultToItsWindow) {
  struct tCase {
    u32 index;
    u32 measurement;
    i32 code;
  };
  const auto healthy = analogBoard.measurements;
  // Each measurement packs two results. For index 4 the low half may reach 0xBCAD and the high
  // half 0x041C, so 0x0000BCAE fails by one in the low half and 0x041DB000 by one in the high
  // half.
  for (const tCase row : {tCase{4, 0x0000AD33, kSuccess},
                          {4, 0x041CBCAD, kSuccess},
                          {4, 0x0000BCAE, kSelfTestOutOfRange},
                          {4, 0x041DB000, kSelfTestOutOfRange},
                          {0, 0x2A00C372, kSelfTestOutOfRange},
                          {7, 0x42245100, kSelfTestOutOfRange}}) {
    analogBoard.measurements = healthy;
    analogBoard.measurements[row.index] = row.measurement;
    EXPECT_EQ(codeOf(kSelfTest), row.code) << std::hex << row.measurement;
  }

  // Every half of every result passes from its minimum to its maximum and fails one step beyond either.
  // Per result: the minimum and maximum of bits 15..0, then those of bits 31..16.
  constexpr u32 kWindows[][4] = {
      {0xC373, 0xD634, 0x1E13, 0x3595}, {0xB1BF, 0xBD68, 0x54C1, 0x6226}, {0x9E85, 0xA9B9, 0xAE9B, 0xBB2A},
      {0xA4B1, 0xB06F, 0xA4B1, 0xB06F}, {0xAD33, 0xBCAD, 0x0000, 0x041C}, {0xD07C, 0xE4C1, 0xCA08, 0xEE4B},
      {0xA4C7, 0xB4DD, 0x750A, 0x80AC}, {0x4E79, 0x53D3, 0x4225, 0x4598},
  };
  for (u32 index = 0; index < std::size(kWindows); ++index) {
    const auto [lowMin, lowMax, highMin, highMax] = kWindows[index];
    // Starts from the healthy values each time, so only the result under test can fail.
    const auto outcome = [&](u32 low, u32 high) {
      analogBoard.measurements = healthy;
      analogBoard.measurements[index] = high << 16 | low;
      return codeOf(kSelfTest);
    };
    SCOPED_TRACE(index);
    EXPECT_EQ(outcome(lowMin, highMin), kSuccess);
    EXPECT_EQ(outcome(lowMax, highMax), kSuccess);
    // Each failing probe puts one half a step outside and keeps the other at a valid limit, so the
    // failure can only come from the half being tested.
    EXPECT_EQ(outcome(lowMin - 1, highMax), kSelfTestOutOfRange);
    EXPECT_EQ(outcome(lowMax + 1, highMin), kSelfTestOutOfRange);
    // A minimum of zero has nothing below it: 0 - 1 would wrap and put 0xFFFF in the high half,
    // testing the maximum instead.
    if (highMin != 0) {
      EXPECT_EQ(outcome(lowMax, highMin - 1), kSelfTestOutOfRange);
    }
    EXPECT_EQ(outcome(lowMin, highMax + 1), kSelfTestOutOfRange);
  }
}

TEST_F(Lumbra, TheSelfTestFindsEachFaultAndLeavesTheBoardToItsTasks) {
  const std::tuple<u32, u32, i32> cases[] = {{kBoardControl, 1 << 12, kBadState},
                                             {kBoardControl, 1 << 13, kHardwareTimeout},
                                             {kModule, 1 << 3, kSelfTestFailed},
                                             {kModule + 0x54, 1 << 0, kPLLLockTimeout}};
  for (const auto& [offset, bit, code] : cases) {
    // One bit is stuck at a time and freed again, so each code belongs to a single fault and the
    // next self-test starts from a working board.
    board.stickHigh(offset, bit);
    EXPECT_EQ(codeOf(kSelfTest), code);
    board.unstick(offset);
  }

  tDetection detection(module, false);
  ASSERT_EQ(detection.codeAt(kReserved), kSuccess);
  // Even a detection that is off holds the board, so the self-test is refused. The stream is then
  // refused as well, which shows that the self-test did not drop the task's claim on its way out.
  EXPECT_EQ(codeOf(kSelfTest), kResourceReserved);
  EXPECT_EQ(tStream(module, 8, 0).codeAt(kReserved), kResourceReserved);
  detection.goTo(kLinked);
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);
}

}  // namespace
}  // namespace nQelVarnel100
