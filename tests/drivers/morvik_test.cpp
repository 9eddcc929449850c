/*
 * Drives the 8553 module's driver against a modelled board and checks it by the register writes
 * that the board records and by the status codes that come back. Some tests take a task through
 * its states with the fixture's input settings; the others send control codes to the driver, plant
 * faults in the model, or close and reopen the device. The tests of the first kind edit the
 * settings, then call run(), which builds a new task and clears the record before the transition.
 * Expected failures are kept out of the shared status, which successful steps accumulate into.
 */
#include "accessories/front_ends/morvik_primitive.h"
#include "drivers/resampling/resampling_driver.h"
#include "host/morvik_task.h"
#include "model/accessories/port.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/task_manager.h"
#include "platform/hosted/kernel/registry.h"
#include "settings/accessory_settings.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace host {
namespace {

// The framework's numbers for the family's own driver codes, as it sends them.
constexpr u32 kConfigurePLL = 80;
// A code of another family's.
constexpr u32 kReadFrontEndStatus = 76;

using namespace nDriverControl;
using enum hosted::tTaskState;
using enum tMorvikInput::tMode;
using testing::ElementsAre;
using testing::IsEmpty;

// Registers are given as board addresses here. writesTo() takes such an address, while writes()
// with a window gives offsets from the window's start: 0x20954 is offset 0x54 in the window at
// kModule + 0x900.
constexpr u32 kModule = 0x20000;
constexpr u32 kTaskManager = kModule + 0x400;
constexpr u32 kDebounce = kModule + 0x140;
constexpr u32 kScratch = kModule + 0x0C;

// Member order matters: status comes before input, whose initializer takes it, and data is a
// reference into input. task comes last, so it is destroyed before the others.
class Morvik : public tDeviceFixture {
 protected:
  // The members are initialized before this body runs, so input is built from the module before
  // open() is called here.
  Morvik() : tDeviceFixture("8553") { EXPECT_EQ(open(), kSuccess); }

  /// Takes a new task with the present settings up to a state.
  i32 run(hosted::tTaskState state) {
    // A local status keeps an expected failure out of the fixture's status. emplace() destroys the
    // previous task first, so a test can call run() again and again.
    tStatus2 step;
    input.addTo(task.emplace(), step);
    // Cleared after the supervisors are added, so the record holds only what the state transitions
    // write.
    board.clearRecord();
    task->goTo(state, step);
    return step.getCode();
  }

  tStatus2 status;
  tMorvikInput input{module, kSinglePoint, {2, 7}, status};
  // Edit this before run(), which is what passes the input to the new task.
  tMorvikChannelConfigData& data = input.channels.data;
  std::optional<tTask> task;
};

// The expected words show how settings are cut to fit: 0xFF123456 arrives as its low 24 bits,
// 0x123456, and -1 as 25 ones, 0x1FFFFFF. Channel registers lie four bytes apart, so channel 2 is
// at 0x08 and channel 7 at 0x1C. The 0xEE appended to the second firstList is never written,
// because that table takes two words. The 64-bit value goes out high half first.
TEST_F(Morvik, CommitProgramsFrontEndsThenTheFilterThenTheSynchronizer) {
  data.entries[0] = {2, 0, 1, 1, 2, 0, 1, 0x1A5, 0xFF123456, -1, 1};
  data.dualLists.append(data.dualLists[0]);
  data.dualLists[1].firstList.append(0xEE);
  data.channelRecords[0].secondLongValue = 0x1111'1111'2222'2222;
  ASSERT_EQ(run(kCommitted), kSuccess);

  EXPECT_THAT(board.writes({kModule + 0x40, 0x20}), ElementsAre(W32(0x08, 0xD2D9), W32(0x1C, 0x6C)));
  EXPECT_THAT(board.writes({kModule + 0x900, 0x100}),
              ElementsAre(W32(0x08, 0x123456), W32(0x28, 0x1FFFFFF), W32(0x1C, 0x800000), W32(0x3C, 0),  //
                          W32(0x50, 1), W32(0x54, 0xA0), W32(0x54, 0xA1), W32(0x54, 0xA2),               //
                          W32(0x50, 2), W32(0x54, 0xB0), W32(0x54, 0xB1),                                //
                          W32(0x5C, 1), W32(0x60, 0xA0), W32(0x60, 0xA1), W32(0x60, 0xA2),               //
                          W32(0x5C, 2), W32(0x60, 0xB0), W32(0x60, 0xB1),                                //
                          W32(0x6C, 0x11111111), W32(0x68, 0x22222222)));
  // One bit for each channel of the task: 1 << 2 | 1 << 7 = 0x84.
  EXPECT_THAT(board.writesTo(kModule + 0x310), ElementsAre(0x84));
  // The block at 0x200 is the buffered mode's synchronizer, which a single-point task must leave
  // alone.
  EXPECT_THAT(board.writes({kModule + 0x200, 0x100}), IsEmpty());
}

// Lumbra commits in the other order.
TEST_F(Morvik, TheChannelsAreCommittedBeforeTheSynchronizer) {
  ASSERT_EQ(run(kCommitted), kSuccess);
  const model::tAccesses writes = board.writes({kModule, 0x1000});
  const auto commitCommand = std::ranges::find_if(writes, [](const model::tAccess& write) {
    return write.offset == kTaskManager - kModule + 0x0C && write.value == 1;
  });
  const auto synchronizer = std::ranges::find_if(
      writes, [](const model::tAccess& write) { return write.offset >= 0x300 && write.offset < 0x340; });
  // This check guards the next one too: with a synchronizer write found, a missing commit command
  // would be the end iterator and fail the comparison.
  ASSERT_NE(synchronizer, writes.end());
  EXPECT_LT(commitCommand, synchronizer);
}

// The right sizes are 3 words for secondList and 2 for firstList, and one match is enough. Sizes 3
// and 0 pass with 3 words, 2 and 2 pass with 4, but 2 and 3 match neither and are refused before a
// word is written. With enable at 0 the same bad sizes pass, and nothing is written.
TEST_F(Morvik, OneFilterTableOfTheRightSizeIsEnough) {
  const struct {
    u32 enable, sizeA, sizeB;
    i32 code;
    size_t words;
  } cases[] = {{1, 3, 0, kSuccess, 3}, {1, 2, 2, kSuccess, 4}, {1, 2, 3, kBadCount, 0}, {0, 2, 3, kSuccess, 0}};
  for (const auto& c : cases) {
    data.dualLists[0].enable = c.enable;
    data.dualLists[0].secondList.resize(c.sizeA);
    data.dualLists[0].firstList.resize(c.sizeB);
    EXPECT_EQ(run(kCommitted), c.code) << c.sizeA << c.sizeB;
    EXPECT_EQ(board.writesTo(kModule + 0x954).size(), c.words) << c.sizeA << c.sizeB;
  }
}

// The second entry still names a valid channel, so the empty windows show that the refusal comes
// before any front-end or filter register is written, not just those of the bad entry.
TEST_F(Morvik, AChannelAboveSevenWritesNothing) {
  data.entries[0].channel = 8;
  EXPECT_EQ(run(kCommitted), kBadSelector);
  EXPECT_THAT(board.writes({kModule + 0x40, 0x40}), IsEmpty());
  EXPECT_THAT(board.writes({kModule + 0x900, 0x100}), IsEmpty());
}

TEST_F(Morvik, CommitWaitsForTheFrontEndsToSettle) {
  // Stopping at kConnected first leaves only the commit itself inside the measured interval.
  ASSERT_EQ(run(kConnected), kSuccess);
  const auto before = hosted::now();
  task->goTo(kCommitted, status);
  EXPECT_GE(hosted::now() - before, std::chrono::milliseconds(5));
}

// The counts are compared with a bool, so each write must occur exactly once when the interrupt is
// wanted and not at all otherwise. The record is not cleared between arming and the return to
// kCommitted, so the last count covers both transitions.
TEST_F(Morvik, TheSettingsCanAskForTheSampleInterrupt) {
  for (const bool wanted : {false, true}) {
    data.head.headWord3 = wanted;
    ASSERT_EQ(run(kArmed), kSuccess);
    // The engine's own enable of that source has the acknowledge bit with it.
    EXPECT_EQ(std::ranges::count(board.writesTo(kTaskManager + 0x2C), 0x80), wanted);
    task->goTo(kCommitted, status);
    EXPECT_EQ(board.get<model::tTaskManager>().interrupts.enabled() & model::tTaskManager::kSampleClock, 0u);
    EXPECT_EQ(std::ranges::count(board.writesTo(kTaskManager + 0x30), 0x800000), wanted);
  }
}

TEST_F(Morvik, ABufferedAndASinglePointTaskRunSideBySide) {
  const auto add = [&](tTask& to, tMorvikInput::tMode mode, std::vector<u32> channels) {
    return tMorvikInput(module, mode, channels, status).addTo(to, status);
  };
  // Tries a reservation with a throwaway task and its own outcome, so that a refusal neither marks
  // the shared status nor leaves a task behind.
  const auto reserve = [&](tMorvikInput::tMode mode, std::vector<u32> channels) {
    tTask refused;
    tStatus2 outcome;
    add(refused, mode, std::move(channels));
    refused.goTo(kReserved, outcome);
    return outcome.getCode();
  };

  // The running task holds channels 0 and 1 and the buffered synchronizer. The first attempt uses
  // the other synchronizer but shares channel 1; the second has channels of its own but needs the
  // same synchronizer.
  tTask buffered;
  iPrimitiveSupervisor* const first = add(buffered, kClocked, {0, 1});
  buffered.goTo(kStarted, status);
  EXPECT_EQ(reserve(kSinglePoint, {1, 2}), kResourceReserved) << "a channel";
  EXPECT_EQ(reserve(kClocked, {2, 3}), kResourceReserved) << "the synchronizer";

  tTask singlePoint;
  iPrimitiveSupervisor* const second = add(singlePoint, kSinglePoint, {2, 3});
  singlePoint.goTo(kStarted, status);
  checkAgainstModel(readPoints(second, {2, 3}, 3, status), status);
  checkAgainstModel(readPoints(first, {0, 1}, 3, status), status);
  EXPECT_EQ(status.getCode(), kSuccess);
  // A single write, 1 << 2 | 1 << 3 = 0xC, for the single-point task's channels; the buffered task
  // adds none of its own here.
  EXPECT_THAT(board.writesTo(kModule + 0x480), ElementsAre(0xC));
}

TEST_F(Morvik, DebouncesItsPLLOnlyWhileOpen) {
  // Configuring twice must give one debounce write, since the driver skips a value that it has
  // already applied.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(codeOf(kConfigurePLL, packed(kDefaultPLLSetting)), kSuccess);
  EXPECT_THAT(board.writesTo(kModule + 0x140), ElementsAre(0x01F4005A));
  close();
  EXPECT_EQ(codeOf(kConfigurePLL, packed(kDefaultPLLSetting)), kBadPointer);
}

TEST_F(Morvik, PublishesItsAccessoryUntilToldOtherwise) {
  // With nothing plugged in, publishing succeeds but registers no resource, so the result code
  // alone does not tell whether an accessory was found.
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound);

  auto& port = board.get<model::tAccessoryPort>();
  port.plug<model::tMorvikAccessory>();
  ASSERT_EQ(codeOf(kPublishAccessory), kSuccess);
  auto& leds = *get<nQelBaskel100::tPrimitivePool<iAccessoryPrimitive>>("PXIe_VX_AccessoryLED").getPrimitive();
  leds.setLedBit1(1, status);
  EXPECT_EQ(leds.getLedBit1(status), 1);
  {
    tMorvikAccessoryConfigurationSettings settings;
    settings.identifier = module.identifier("PXIe_VX_CalAccessory");
    // Both tasks live until the block ends, so the second arms while the first still exists. Each
    // pass raises the channel by one from the previous settings, and the frames are cleared first
    // so that each task must send its own.
    tTask users[2];
    for (tTask& user : users) {
      settings.data = {.mode = 1, .channel = settings.data.channel + 1};
      addSupervisor(user, "tMorvikAccessorySupervisor", "tMorvikAccessoryConfigurationSettings", settings, status);
      port.frames.clear();
      user.goTo(kArmed, status);
      EXPECT_THAT(port.frames, testing::Not(IsEmpty()));
    }
  }
  EXPECT_EQ(status.getCode(), kSuccess);

  // Closing does not withdraw the accessory, so publishing after the reopen is refused until an
  // explicit withdrawal.
  close();
  open();
  EXPECT_EQ(codeOf(kPublishAccessory), kBadPointer) << "it outlives the close";
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_AccessoryLED"), kResourceNotFound);
}

TEST_F(Morvik, AWithdrawalWhoseFirstRemovalFailsStillRemovesTheSecondAndCanBeRepeated) {
  board.get<model::tAccessoryPort>().plug<model::tMorvikAccessory>();
  ASSERT_EQ(codeOf(kPublishAccessory), kSuccess);
  hosted::failAllocation(1);  // the name of the LEDs' identifier, which goes first
  // The first removal's error is returned even though the second removal goes on and succeeds.
  EXPECT_EQ(codeOf(kWithdrawAccessory), kMemoryFull);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound);
  EXPECT_EQ(reservation("PXIe_VX_AccessoryLED"), kSuccess) << "its set is kept while it is published";

  // The repeat has only the LEDs left to remove and must accept that the other resource is already
  // gone.
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_AccessoryLED"), kResourceNotFound);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
}

// The module's own checks, each failing the self-test alone. The bridge's checks are the base's.
TEST_F(Morvik, EachCheckOfTheSelfTestFailsItAlone) {
  auto& common = board.get<model::tCommonBlock>();
  // Kept so that the loop can restore it after each case; otherwise one planted fault would also
  // fail the cases after it.
  const u32 identification = common.identification;
  struct tCase {
    const char* what;
    std::function<void()> plant;
    i32 code;
    const char* file;
    u32 line;
  };
  // The two scratch faults sit at the ends of the word and in opposite directions: finding them
  // takes a pattern with a one in bit 0 and a pattern with a zero in bit 31.
  const tCase cases[] = {
      {"none", [] {}, kSuccess, "", 0},
      {"product identifier", [&] { common.identification = 0x3A3E8553; }, -200020, "tPXIe_VXDriver", 289},
      {"signature", [&] { common.identification = 0x3A3D8554; }, -200020, "tPXIe_VXDriver", 289},
      {"scratch bit 0 low", [&] { board.stickLow(kScratch, 1); }, -200020, "tPXIe_VXDriver", 289},
      {"scratch bit 31 high", [&] { board.stickHigh(kScratch, 1u << 31); }, -200020, "tPXIe_VXDriver", 289},
      {"a passing PLL fault", [&] { board.get<model::tClocking>().fail(model::tClocking::kFaultBit3); }, kSuccess, "",
       0},
      // Last, since it stays until the device is opened again.
      {"a lasting PLL fault", [&] { board.get<model::tClocking>().fail(model::tClocking::kFaultBit6); }, -201507,
       "tResamplingVibrex_PLLPrimitive", 453},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    EXPECT_THAT(control(kSelfTest), FailsAt(c.code, c.file, c.line));
    common.identification = identification;
    board.unstick(kScratch);
  }
}

TEST_F(Morvik, TheDebounceIsAppliedAgainAfterEveryKindOfReset) {
  ASSERT_EQ(codeOf(kConfigurePLL, packed(kDefaultPLLSetting)), kSuccess);
  // Only the low 16 bits of each parameter count.
  hosted::setRegistryValue(hosted::parametersKey(), u"PLLDebounceHigh", 0x12345);
  hosted::setRegistryValue(hosted::parametersKey(), u"PLLDebounceLow", 0xABCDE);
  for (const u32 reset : {kSoftReset, kResetWithReboot}) {
    board.clearRecord();
    EXPECT_EQ(codeOf(reset), kSuccess) << reset;
    // The high parameter fills the upper half: 0x12345 is cut to 0x2345 and 0xABCDE to 0xBCDE,
    // giving 0x2345BCDE. The values were set after the device was opened, so a reset has to read
    // them afresh.
    EXPECT_THAT(board.writesTo(kDebounce), ElementsAre(0x2345BCDE)) << reset;
  }
  board.clearRecord();
  EXPECT_EQ(codeOf(kConfigurePLL, packed(kDefaultPLLSetting)), kSuccess);
  EXPECT_THAT(board.writesTo(kDebounce), IsEmpty()) << "it has not changed";
}

TEST_F(Morvik, TheAccessoryNeedsItsLineAndItsPowerAndIsPublishedOnce) {
  auto& port = board.get<model::tAccessoryPort>();
  port.plug<model::tMorvikAccessory>();
  board.stickLow(kModule + 0x800, 1u << 31);
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kResourceNotFound) << "without power";
  board.unstick(kModule + 0x800);

  // The publication without power left nothing behind, so this withdrawal has no work and still
  // succeeds, and the next publication is not taken for a second one.
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess) << "nothing to withdraw";
  EXPECT_EQ(codeOf(kPublishAccessory), kSuccess);
  EXPECT_THAT(control(kPublishAccessory), FailsIn(-50004, "tMorvikDriver"));
  // The refused second publication must leave the first one's resources in place.
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), kSuccess);
  EXPECT_EQ(reservation("PXIe_VX_AccessoryLED"), kSuccess);
  EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess);

  close();
  EXPECT_THAT(control(kPublishAccessory), FailsIn(-50004, "tMorvikDriver")) << "no accessory manager";
}

TEST_F(Morvik, LeavesAnotherFamilysCodeToTheBase) {
  // The failure carries the base driver's name, which shows that the code was passed on rather
  // than refused by the Morvik driver.
  EXPECT_THAT(control(kReadFrontEndStatus, packed(0u), 4), FailsAt(-50256, "tPXIe_VXDriver", 431));
}

// Only the single-point synchronizer has the DSP channel registers.
TEST_F(Morvik, OnlyTheSinglePointSynchronizerWritesTheDspChannel) {
  const struct {
    tMorvikInput::tMode mode;
    u32 synchronizer, other;
    bool dspChannel;
  } cases[] = {{kClocked, 0x200, 0x300, false}, {kSinglePoint, 0x300, 0x200, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.synchronizer);
    tMorvikInput wanted(module, c.mode, {2, 7}, status);
    // Set for both modes, so that a missing write in the buffered case comes from the mode and not
    // from an absent value.
    wanted.channels.data.channelRecords[0].secondLongValue = 0x1111'1111'2222'2222;
    wanted.addTo(task.emplace(), status);
    board.clearRecord();
    task->goTo(kCommitted, status);
    ASSERT_EQ(status.getCode(), kSuccess);
    EXPECT_THAT(board.writes({kModule + c.synchronizer, 0x100}), testing::Not(IsEmpty()));
    EXPECT_THAT(board.writes({kModule + c.other, 0x100}), IsEmpty());
    // The eight bytes cover both halves of the 64-bit value, at 0x968 and 0x96C.
    EXPECT_EQ(board.writes({kModule + 0x968, 8}).empty(), !c.dspChannel);
    task.reset();
  }
}

// Its channels have one register of errors, of the first kind; Orlan has four.
TEST_F(Morvik, OnlyTheFirstKindOfChannelErrorHasARegister) {
  constexpr u32 kChannelsID = 7;
  // The ID has to be set before run() adds the channels to the task, or the lookup below could not
  // find their supervisor by it.
  input.channels.setRuntimePrimitiveID(kChannelsID, status);
  ASSERT_EQ(run(kCommitted), kSuccess);
  iPrimitiveSupervisor* const channels = task->lookupSupervisor(kChannelsID, status);
  ASSERT_NE(channels, nullptr);
  const struct {
    u32 kind;
    i32 code;
  } cases[] = {{0x2174, kSuccess}, {0x2A09, -50256}, {0x29E6, -50256}, {0x3088, -50256}};
  for (const auto& c : cases) {
    const auto [outcome, answer] = sendControl(*channels, 805, packed(c.kind), 4);
    EXPECT_EQ(outcome.getCode(), c.code) << c.kind;
    if (c.code != kSuccess) {
      // A refused kind leaves the four-byte answer at zero.
      EXPECT_EQ(answer, packed(0u)) << c.kind;
    }
  }
}

}  // namespace
}  // namespace host
