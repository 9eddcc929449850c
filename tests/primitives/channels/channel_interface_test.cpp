/*
 * Runs the Dunmar channel interface against a simulated board and checks the register writes and
 * result codes of its life from construction to uncommit. A commit programs the scan list and then
 * gives command 1; command 2 halts, and command 8 is separate. The front end answers a command
 * with an interrupt, which the primitive acknowledges, and a withheld answer makes the waiting
 * call time out. takeWrites() empties the record, so an expectation covers only what was written
 * since the last call.
 */
#include "frame/device_codes.h"
#include "frame/polling.h"
#include "model/core/sample.h"
#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "primitives/channels/scanning/dunmar_channel_interface.h"
#include "primitives/translators/channel_translators.h"
#include "regmaps/modules/scanned/dunmar_set.h"
#include "tests/support/scanning_rig.h"

// What all scanning families share, on Dunmar.
namespace nQelPellam100 {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using tFrontEnd = model::tChannelInterface;

// Offsets within the module: takeWrites() reports them as they are, while board.writesTo() needs
// kModule added.
constexpr u32 kCommand = 0x220;
constexpr u32 kAcknowledge = 0x228;

class ChannelInterface : public tPlatformFixture,
                         public tScanningRig<tDunmarModuleRegMaps, tDunmarChannelInterfacePrimitive> {
 protected:
  ChannelInterface() : tScanningRig(model::kDunmarModule) {
    settings.tail.mode = kNoAnalogTrigger;
    settings.entries = sequenceOf({scanEntry(5), scanEntry(2)});
  }

  // Uses a status of its own, so an expected refusal does not leave an error in the fixture's
  // `status`, which many tests check at the end.
  i32 commit() {
    tStatus2 result;
    channels->setChannelSettings(settings, result);
    channels->commit(result);
    return result.getCode();
  }

  std::vector<u64> commands() const { return board.writesTo(kModule + kCommand); }

  tDunmarChannelInterfaceData settings;
};

TEST_F(ChannelInterface, EnablesItsCompletionsWhileItExists) {
  auto other = build(status);
  // Each completion is acknowledged before it is enabled, so a stale one cannot fire at once.
  // Destruction disables them in reverse order.
  EXPECT_THAT(takeWrites(),
              ElementsAre(W32(0x228, 1), W32(0x22C, 1), W32(0x228, 2), W32(0x22C, 2), W32(0x228, 8), W32(0x22C, 8)));
  other.reset();
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x230, 8), W32(0x230, 2), W32(0x230, 1)));
}

TEST_F(ChannelInterface, ABusyBlockFailsTheConstructionUnlessSimulated) {
  board.stickHigh(kModule + 0x210, 2);
  const auto before = hosted::now();
  tStatus2 result;
  EXPECT_EQ(build(result), nullptr);
  EXPECT_EQ(result.getCode(), kHandshakeTimeout);
  EXPECT_GE(hosted::now() - before, 10s);

  // With every interrupt withheld, a real instance would time out on its first command. Success
  // here shows that a simulated one does not wait for completions.
  frontEnd().interrupts.withheld = ~0u;
  const auto simulated = build(status, true);
  simulated->setChannelSettings(settings, status);
  simulated->commit(status);
  simulated->commit(status);
  simulated->issueCommandEight(status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(ChannelInterface, NeedsTheDevicesRanges) {
  const tDeviceCaps without;
  // The cast gives both elements one type; the loop could not deduce its list from a plain
  // nullptr.
  for (const tDeviceCaps* bad : {&without, static_cast<const tDeviceCaps*>(nullptr)}) {
    caps = bad;
    tStatus2 result;
    EXPECT_EQ(build(result), nullptr);
    EXPECT_EQ(result.getCode(), kBadPointer);
  }
}

TEST_F(ChannelInterface, SurvivesEachFailedAllocation) {
  EXPECT_GT(failEachAllocation([&] {
              tStatus2 result;
              const auto other = build(result, true);
              if (other) other->setChannelSettings(settings, result);
              return result.isSuccess();
            }),
            3u);
}

TEST_F(ChannelInterface, ALostSettingsCopyDoesNotSpoilTheNextTask) {
  // All rounds use the same primitive, so anything a failed copy left behind would show up in
  // `status` in a later round.
  failEachAllocation([&] {
    tStatus2 result;
    channels->setChannelSettings(settings, result);
    const bool copied = result.isSuccess();
    EXPECT_EQ(result.getCode(), copied ? kSuccess : kMemoryFull);
    channels->setChannelSettings({}, status);  // frees the copy
    return copied;
  });
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(ChannelInterface, ConvertsItsScanListFromCommitToStop) {
  auto& fifo = board.get<model::tScanFifo>();
  maps->fifoAdapter.sampleFormat.writeFourByteSamples(1, status);
  EXPECT_FALSE(frontEnd().convertPoint());

  ASSERT_EQ(commit(), kSuccess);
  EXPECT_TRUE(frontEnd().convertPoint() && frontEnd().convertPoint());
  // Each converted point adds one sample per scan entry, in list order: 5, 2, 5, 2. Braces
  // guarantee that the pops run from left to right; function arguments would not.
  EXPECT_THAT((std::vector{fifo.pop(), fifo.pop(), fifo.pop(), fifo.pop()}),
              ElementsAre(model::sampleValue(5, 0), model::sampleValue(2, 0), model::sampleValue(5, 1),
                          model::sampleValue(2, 1)));

  channels->stop(status);
  EXPECT_FALSE(frontEnd().convertPoint());
}

TEST_F(ChannelInterface, ProgramsEveryFieldAndOnlyWhatChanged) {
  settings.entries[1] = {.channel = 7,
                         .channelConfiguration = 8,
                         .range = {{-2000, -3, kUnitVolts}, {2000, -3, kUnitVolts}},
                         .byte1 = 0xFD,
                         .byte2 = 0xF9,
                         .coupling = 1};
  ASSERT_EQ(commit(), kSuccess);
  // 0x800 takes the number of entries, and the entry words follow from 0x804, four bytes apart.
  // The channel is in the lowest bits: 5 in the first word, 7 in the second.
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x800, 2), W32(0x804, 5), W32(0x808, 0x89520D07), W32(kCommand, 1),
                                        W32(kAcknowledge, 1)));

  channels->uncommit(status);
  settings.entries[0].channel = 4;
  ASSERT_EQ(commit(), kSuccess);
  // Only the first entry changed, so 0x800 and 0x808 are not written again. The new entry may go
  // out while the halt is pending, but command 1 must wait until command 2 is acknowledged.
  EXPECT_THAT(takeWrites(), ElementsAre(W32(kCommand, 2), W32(0x804, 4), W32(kAcknowledge, 2), W32(kCommand, 1),
                                        W32(kAcknowledge, 1)));
}

TEST_F(ChannelInterface, ABadEntryEndsTheCommitBeforeTheCommand) {
  const std::function<void(tChannelInterfaceEntry&)> faults[] = {
      [](auto& entry) { entry.range.maximum.value = 11; },
      [](auto& entry) { entry.channelConfiguration = 0; },
      [](auto& entry) { entry.coupling = 2; },
  };
  for (const auto& spoil : faults) {
    settings.entries = sequenceOf({scanEntry(5), scanEntry(2), scanEntry(3)});
    spoil(settings.entries[1]);
    EXPECT_EQ(commit(), kBadState);
  }
  // The count and the first entry went out before the second entry was refused, and no command
  // followed. The later commits repeat the same two values, which are not rewritten, so three
  // refusals leave only two writes.
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x800, 3), W32(0x804, 5)));
}

TEST_F(ChannelInterface, RefusesAndDoesNotKeepAnOverlongScanList) {
  channels->setChannelSettings(settings, status);
  while (settings.entries.size() < 9) settings.entries.append(scanEntry(0));
  EXPECT_EQ(commit(), kBadState);
  // The refused list of nine did not replace the earlier settings, so this commit still programs
  // channels 5 and 2.
  channels->commit(status);
  EXPECT_THAT(frontEnd().channels(), ElementsAre(5, 2));
}

TEST_F(ChannelInterface, HaltsOnceAndRestartsAfterTheHaltIsComplete) {
  ASSERT_EQ(commit(), kSuccess);
  takeWrites();
  channels->arm(status);
  channels->start(status);
  // The commit already gave command 1, so arming and starting have nothing left to write.
  EXPECT_THAT(takeWrites(), IsEmpty());

  channels->abort(status);
  channels->stop(status);
  channels->issueCommandEight(status);
  channels->start(status);
  channels->issueCommandEight(status);
  // The stop after the abort adds no second command 2, and the first command 8 is dropped because
  // the interface is halted. Only the one given after the restart reaches the board.
  EXPECT_THAT(takeWrites(), ElementsAre(W32(kCommand, 2), W32(kAcknowledge, 2), W32(kCommand, 1), W32(kAcknowledge, 1),
                                        W32(kCommand, 8), W32(kAcknowledge, 8)));

  channels->stop(status);
  channels->disarm(status);
  channels->uncommit(status);
  EXPECT_THAT(commands(), ElementsAre(2));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(ChannelInterface, AMissingCompletionTimesOut) {
  frontEnd().interrupts.withheld = tFrontEnd::kCommandOneDone;
  EXPECT_EQ(commit(), kHandshakeTimeout);

  // Replaces the mask, so command 1 completes again and only command 8 is left without an answer.
  frontEnd().interrupts.withheld = tFrontEnd::kCommandEightDone;
  ASSERT_EQ(commit(), kSuccess);
  channels->issueCommandEight(status);
  EXPECT_EQ(status.getCode(), kHandshakeTimeout);

  // No command 2 was given, so the wait for its completion cannot end.
  takeWrites();
  EXPECT_EQ(commit(), kHandshakeTimeout);
  EXPECT_THAT(commands(), IsEmpty());
}

TEST_F(ChannelInterface, ServesEveryCompletionThatOneStatusWordReports) {
  ASSERT_EQ(commit(), kSuccess);
  // The stop gives command 2, but its completion stays pending until the word below delivers it by
  // hand.
  frontEnd().interrupts.withheld = tFrontEnd::kCommandTwoDone;
  channels->stop(status);
  takeWrites();

  const u16 word = tFrontEnd::kCommandOneDone | tFrontEnd::kCommandTwoDone | tFrontEnd::kCommandEightDone;
  EXPECT_EQ(channels->handleInterrupt(&word, status), 1u);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(kAcknowledge, 1), W32(kAcknowledge, 2), W32(kAcknowledge, 8)));

  // The word also completed command 2, so the restart's command 1 need not wait for it.
  channels->start(status);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_THAT(commands(), ElementsAre(1));
}

TEST_F(ChannelInterface, CountsEventsFromEachCommandOne) {
  hosted::tRecordingSchedulerAction action;
  channels->setCountedEventListener(&action, status);
  const auto event = [&] {
    frontEnd().interrupts.raise(tFrontEnd::kNotification);
    hosted::settle();
  };

  ASSERT_EQ(commit(), kSuccess);
  EXPECT_THAT(board.writesTo(kModule + 0x274), ElementsAre(1, 0x10000));
  event();
  event();
  channels->stop(status);
  channels->start(status);
  event();
  const u16 eventOnly = tFrontEnd::kNotification;
  // The return value leaves out the counted event, yet the listener still gets it: this call is
  // the second "notify 1" below.
  EXPECT_EQ(channels->handleInterrupt(&eventOnly, status), 0u);
  channels->uncommit(status);
  // A halt alone does not stop the listener. The restart calls its start again and counts from 0,
  // and only the uncommit calls stop.
  EXPECT_THAT(action.calls(), ElementsAre("start", "notify 0", "notify 1", "start", "notify 0", "notify 1", "stop"));
}

TEST_F(ChannelInterface, ProgramsAndArmsTheAnalogTrigger) {
  constexpr u32 kTriggerCircuit = model::kControllerBase + 0xA0;
  settings.entries.clear();
  settings.tail = {.mode = 4, .selector = 0x23, .firstLevel = -2, .secondLevel = 9, .delay = 77};
  ASSERT_EQ(commit(), kSuccess);
  channels->arm(status);
  channels->arm(status);
  // The circuit belongs to the controller, not the module, so its writes are checked separately.
  // 0x321 is 0x301 with bit 0x20 added, and it appears once for each of the two arms.
  EXPECT_THAT(board.writesTo(kTriggerCircuit), ElementsAre(0x301, 0x321, 0x321));
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x800, 0), W16(0x600, 0x16), W8(0x604, 3), W32(0x608, 0xFFFFFFFE),
                                        W32(0x60C, 9), W32(kCommand, 1), W32(kAcknowledge, 1)));

  // An unsupported mode is refused before anything is written.
  settings.tail.mode = 6;
  EXPECT_EQ(commit(), kBadState);
  EXPECT_THAT(takeWrites(), IsEmpty());
}

using ChannelInterfaceThreaded = ChannelInterface;

TEST_F(ChannelInterfaceThreaded, AnotherThreadWakesAWaitingCommit) {
  frontEnd().interrupts.withheld = tFrontEnd::kCommandOneDone;
  const auto before = hosted::now();
  hosted::tThread other([&] {
    // The thread needs its own status, because commit() is running on the other thread at the same
    // time.
    tStatus2 own;
    sleepFor(50_ms, own);
    channels->signalEvents(own);
  });
  EXPECT_EQ(commit(), kSuccess);
  other.join();
  // Far below the handshake timeout, so it was the signal that ended the wait.
  EXPECT_LT(hosted::now() - before, 1s);
}

}  // namespace
}  // namespace nQelPellam100
