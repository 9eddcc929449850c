/*
 * Drives a timing engine, its interrupt controller and its dispatcher by direct calls, and
 * compares the register writes that the board records, order included, with fixed lists. A test
 * either takes the controller through commit, arm, disarm and uncommit, or hands the dispatcher a
 * word of sources; the dispatcher then calls the listeners in the slots and acknowledges at 0x16C.
 * The fixture's board record and status are shared by all these steps, so a test clears the record
 * just before the step it looks at.
 */
#include "primitives/engines/older_engine.h"

#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "primitives/channels/scanning/gorsk_channel_interface.h"
#include "primitives/fifo/ai_fifo_adapter.h"
#include "primitives/transfer/engine_immediate_transfer.h"
#include "regmaps/modules/gorsk/gorsk_set.h"
#include "tests/support/scanning_rig.h"
#include "tests/support/supervisor_fixture.h"

// What no task on a whole device can reach; the rest is in tests/drivers.
namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class OlderEngine : public tPlatformFixture, public tScanningRig<tGorskModuleRegMaps, tGorskChannelInterfacePrimitive> {
 protected:
  // The body runs after the members below are built, so this drops any writes that their
  // construction made.
  OlderEngine() : tScanningRig(model::kGorskModule) { board.clearRecord(); }

  // Bit n of the word stands for source n. The word goes straight to the dispatcher, so a test
  // chooses exactly which sources are seen together.
  void fire(u16 sources) { dispatcher.handleInterrupt(&sources, status); }

  // Members are built in the order of their declaration: the engine is given the dispatcher and
  // the FIFO adapter, and the controller is a reference taken from the engine. Keep these four in
  // this order.
  tVibrexTimingEngineInterruptDispatcher dispatcher{maps->timingEngine};
  tAI_FIFOAdapterPrimitive fifo{maps->fifoAdapter, maps->getBus()};
  tPXIe_VX_VibrexTimingEnginePrimitive engine{
      maps->timingEngine, maps->singleWrite, maps->tripleWrite, dispatcher, fifo, false, status};
  tVibrexInputInterruptControllerPrimitive& interrupts = engine.getInterruptController();
};

TEST_F(OlderEngine, AcknowledgesItsSourcesInOrderAlsoWithoutListeners) {
  interrupts.commit(status);
  fire(0xFFFF);
  // All sixteen bits were set, yet only six acknowledgements are written, each a single bit.
  // Source 7 comes first (0x40000000) and source 12 last (0x10000000), so the order does not
  // follow the size of the bits.
  EXPECT_THAT(board.writesTo(kModule + 0x16C),
              ElementsAre(0x40000000, 0x4000000, 0x2000000, 0x1000000, 0x200000, 0x10000000));
  EXPECT_TRUE(interrupts.hasSource9Fired());
  // The fired mark was set without an arm, by the dispatch alone; the first arm after the commit
  // clears it.
  interrupts.arm(status);
  EXPECT_FALSE(interrupts.hasSource9Fired());
}

// Source 9 is enabled, and its counts zeroed, by the first arm after a disarm only.
TEST_F(OlderEngine, Source9StaysArmedAcrossRepeatedArms) {
  interrupts.commit(status);
  interrupts.arm(status);
  fire(1 << 9);
  board.clearRecord();
  // A second arm with no disarm between must leave the expiry just counted in place, or an
  // interrupt that came before it would be lost.
  interrupts.arm(status);
  EXPECT_THAT(board.writes({kModule + 0x100}), IsEmpty());
  EXPECT_TRUE(interrupts.hasSource9Fired());
  EXPECT_EQ(interrupts.getCountExpiries(), 1u);

  interrupts.disarm(status);
  board.clearRecord();
  interrupts.arm(status);
  // Offset 0x6C from 0x100 is 0x16C again. One write joins bit 24, which the disarm also writes
  // there, to bit 0, which the disarm writes to 0x70.
  EXPECT_THAT(board.writes({kModule + 0x100}), ElementsAre(W32(0x6C, 0x1000001)));
  EXPECT_FALSE(interrupts.hasSource9Fired());
  EXPECT_EQ(interrupts.getCountExpiries(), 0u);
  EXPECT_EQ(status.getCode(), kSuccess);
}

// The trigger sources 11 and 7 are disabled only where a run used them, and acknowledged in any case.
TEST_F(OlderEngine, DisarmDisablesAndAcknowledgesInThisOrder) {
  const struct {
    u32 pretriggerCount;
    std::vector<tAccessMatcher> written;
  } cases[] = {
      {0,
       {W32(0x6C, 0x4000000), W32(0x6C, 0x40000000), W32(0x6C, 0x10000000), W32(0x6C, 0x200000), W32(0x70, 0x1),
        W32(0x6C, 0x1000000)}},
      {3,
       {W32(0x70, 0x4), W32(0x70, 0x200), W32(0x6C, 0x4000000), W32(0x6C, 0x40000000), W32(0x6C, 0x10000000),
        W32(0x6C, 0x200000), W32(0x70, 0x1), W32(0x6C, 0x1000000)}},
  };
  // With a pretrigger count of 3 the list starts with two more writes to 0x70; the six writes
  // after them are the same as for 0. The uncommit at the end lets the next case commit its own
  // settings.
  for (const auto& [pretriggerCount, written] : cases) {
    tVibrexTimingEngineData settings;
    settings.referenceMode = 1;
    settings.pretriggerCount = pretriggerCount;
    settings.softwareTimed = 0;
    engine.setTimingSettings(settings, status);
    interrupts.commit(status);
    interrupts.arm(status);
    board.clearRecord();
    interrupts.disarm(status);
    EXPECT_THAT(board.writes({kModule + 0x100}), testing::ElementsAreArray(written)) << pretriggerCount;
    interrupts.uncommit(status);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(OlderEngine, TellsBothListenersOfASourceBeforeAcknowledgingIt) {
  // Each call notes its listener and how many acknowledgements had been written before it.
  std::vector<std::pair<u32, size_t>> calls;
  struct tListener : iInterruptListener {
    tListener(OlderEngine& test, std::vector<std::pair<u32, size_t>>& calls, u32 name)
        : test(test), calls(calls), name(name) {}
    // The number of acknowledgements is taken at the moment of the call, which turns the order of
    // calls and writes into a value that can be compared.
    void onInterrupt() override { calls.emplace_back(name, test.board.writesTo(kModule + 0x16C).size()); }
    OlderEngine& test;
    std::vector<std::pair<u32, size_t>>& calls;
    u32 name;
  } first7(*this, calls, 71), second7(*this, calls, 72), first12(*this, calls, 121), second12(*this, calls, 122);
  tInterruptSourceSlot& source7 = dispatcher.getSlot(7);
  tInterruptSourceSlot& source12 = dispatcher.getSlot(12);
  source7.setListeners(&first7, &second7);
  source12.setListeners(&first12, &second12);

  fire(1 << 7 | 1 << 12);
  // Both listeners of source 7 see 0 acknowledgements, then its own is written, so both listeners
  // of source 12 see 1. A dispatcher that acknowledged first would give 1 and 2.
  EXPECT_THAT(calls, ElementsAre(Pair(71, 0), Pair(72, 0), Pair(121, 1), Pair(122, 1)));
  EXPECT_THAT(board.writesTo(kModule + 0x16C), ElementsAre(0x40000000, 0x10000000));

  source12.setFirstListener(nullptr);
  fire(1 << 12);
  EXPECT_EQ(source7.getFirstCallCount(), 1u);
  EXPECT_EQ(source12.getFirstCallCount(), 1u) << "an empty place counts nothing";
  EXPECT_EQ(source12.getSecondCallCount(), 2u);
}

TEST_F(OlderEngine, CountsSampleClocksForAnActionUntilTheUncommit) {
  hosted::tRecordingSchedulerAction action;
  // The action is set once, ahead of both tasks. Four interrupts are fired, but only the two of
  // the first task are notified, numbered from 0, because the uncommit ends the counting.
  interrupts.setSource12Action(&action, 0, status);
  for (int task = 0; task < 2; ++task) {
    interrupts.commit(status);
    interrupts.arm(status);
    fire(1 << 8);
    fire(1 << 8);
    interrupts.disarm(status);
    interrupts.uncommit(status);
  }
  EXPECT_THAT(action.calls(), ElementsAre("notify 0", "notify 1"));
}

TEST_F(OlderEngine, CountsAReferenceRunByItsPretriggerCounterUntilTheTrigger) {
  constexpr u32 kEngine = kModule + 0x100;
  tVibrexTimingEngineData settings;
  settings.referenceMode = 1;
  settings.pretriggerCount = 3;
  settings.totalCount = 5;
  engine.setTimingSettings(settings, status);
  // Of 3 pretrigger samples 1 is left, so 3 - 1 = 2 were taken and the position, counted from 0,
  // is 1. The 7 in the other counter would show up in the result if it were used.
  board.stick(kEngine + 0x5C, ~0u, 1);  // the pretrigger counter has two samples behind it
  board.stick(kEngine + 0x68, ~0u, 7);  // the wait counter counts only once the trigger came
  // This design still counts down its pretrigger samples in state 3.
  for (const u32 state : {2u, 3u}) {
    board.stick(kEngine + 0x50, 0x7, state);
    EXPECT_EQ(engine.getSamplePosition(status), 1u) << state;
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(OlderEngine, AStopRequestEndsTheSettlingWaitOfAnArm) {
  tVibrexTimingEngineData settings;
  settings.settleTime = 10'000'000;  // microseconds
  engine.setTimingSettings(settings, status);
  engine.commit(status);
  ASSERT_EQ(status.getCode(), kSuccess);
  const hosted::tTime committed = hosted::now();
  // The arm runs in another thread and gets a status of its own, so that the two threads do not
  // write to the same one.
  tStatus2 arming;
  hosted::tThread arm([&] { engine.arm(arming); });
  // Two milliseconds let the arm get into its wait of ten seconds, so that the stop request finds
  // it waiting.
  hosted::advance(std::chrono::milliseconds(2));
  engine.requestStop(status);
  arm.join();
  EXPECT_LT(hosted::now() - committed, std::chrono::seconds(1));
  // A stopped wait is no failure: the arm ends early and still reports success.
  EXPECT_EQ(arming.getCode(), kSuccess);
}

TEST_F(OlderEngine, AnOverflowEndsTheWaitForTheTriggerWithoutAnError) {
  u64 count = 0;
  // The same wait is made twice. Without the mark it gives false, with the mark true, and the
  // status stays at success both times, so a caller must look at the returned value.
  EXPECT_FALSE(interrupts.waitForAcquisitionStart(1, count, status));
  interrupts.setWaitTimeoutIsError(true, status);
  EXPECT_TRUE(interrupts.waitForAcquisitionStart(1, count, status));
  EXPECT_EQ(status.getCode(), kSuccess);
}

// The overflow of one run must not turn the next run's plain time-out into an error.
TEST_F(OlderEngine, AnArmForgetsTheOverflowOfTheRunBefore) {
  tVibrexTimingEngineData settings;
  settings.referenceMode = 1;
  settings.pretriggerCount = 3;
  settings.softwareTimed = 0;
  engine.setTimingSettings(settings, status);
  interrupts.commit(status);
  interrupts.arm(status);
  u64 count = 0;
  interrupts.setWaitTimeoutIsError(true, status);
  EXPECT_TRUE(interrupts.waitForAcquisitionStart(1, count, status));
  interrupts.disarm(status);

  // No commit lies between the two runs, so it is the arm itself that has to take the mark back.
  interrupts.arm(status);
  EXPECT_FALSE(interrupts.waitForAcquisitionStart(1, count, status));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(OlderEngine, ATransferWhoseCommitFailsLeavesItsEventOutOfTheEngine) {
  // Held by pointer so that the transfer can be destroyed while the engine lives on.
  auto transfer = std::make_unique<tTimingEngineImmediateTransfer>();
  transfer->setSettings({.waitMode = 0}, status);
  transfer->setTimingEngine(&engine, status);
  tStatus2 committing;
  transfer->commit(committing);
  EXPECT_THAT(committing, FailsAt(kBadPointer, "tVibrexTimingEngineImmediateTransferPrimitive", 116));
  transfer.reset();

  interrupts.commit(status);
  fire(1 << 9);  // would call into freed memory
  // The count shows that source 9 was really handled, and not merely ignored, after the transfer
  // was gone.
  EXPECT_EQ(interrupts.getCountExpiries(), 1u);
}

}  // namespace
}  // namespace nQelPellam100
