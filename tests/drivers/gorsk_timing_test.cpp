/*
 * Drives the supervisor of a timing engine through the task's states and compares register writes,
 * counts and error codes with what is expected. Settings and routes are put in place first, then
 * goTo commits, arms, starts or takes the task back, and takeWrites returns the engine's writes
 * since the record was last cleared. Control codes go to the supervisor through send, which
 * returns a status and bytes. The tests move time on with hosted::advance, so the sample counts
 * follow from multiples of kPeriod. A recording action can be linked as a peer, and logs the calls
 * it gets.
 */
#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "platform/hosted/routing/routing.h"
#include "supervisors/timing/timing_engine_supervisor.h"
#include "tests/support/gorsk_fixture.h"

// The older timing engine, and through it the supervisor that all kinds of engine share.
namespace host {
namespace {

// The framework's numbers for the timing codes, as it sends them.
constexpr u32 kControlGetEngineIndex = 440;
constexpr u32 kControlGetAcquiredCount = 0x68686F6D;         // "hhom"
constexpr u32 kControlWaitForReferenceTrigger = 0x68686F6E;  // "hhon"
constexpr u32 kControlFlushFifo = 0x68686F7A;                // "hhoz"

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr char kSupervisor[] = "tVibrexTimingEngineSupervisor";

// The signals of the engine's routable, and the terminal that stands for the trigger block.
enum tSignal : u32 { kPause = 0, kReference = 6, kStart = 8, kSync = 16 };
constexpr u32 kExternal = 16;

class GorskTiming : public tGorskFixture {
 protected:
  // The task goes before the scheduler member is destroyed, since a test may have added that as
  // the task's peer and the task would otherwise outlive it.
  ~GorskTiming() override { task.reset(); }

  tStatus2 route(std::vector<tRoute> routes) {
    tStatus2 status;
    // Routable 1 takes a list of pairs of signal and value. A signal's number plus one, such as
    // kStart + 1, carries a second setting of the same signal.
    iRoutableResource* const routable = hosted::findRoutable(module.guid, 1, status);
    routable->routeList(routes, status);
    routable->readRegister(status);
    return status;
  }

  model::tAccesses takeWrites() {
    // Copied before the record is cleared. Clearing drops the record of the whole board, not just
    // the engine's 0x100 bytes, so a test must look at other registers before it calls this.
    const model::tAccesses writes = engine.writes(0x100);
    board.clearRecord();
    return writes;
  }

  void useReferenceTrigger() {
    timing.data.referenceMode = 1;
    timing.data.pretriggerCount = 3;
    timing.data.totalCount = 5;
  }

  // Eight bytes hold the count alone. The wait answers twelve: a u32 that is 0 when the trigger
  // came and 1 when it did not, and then the u64 position.
  tBytes position() { return send(timingSupervisor, kControlGetAcquiredCount, {}, 8).out; }
  tReply waitForTrigger() { return send(timingSupervisor, kControlWaitForReferenceTrigger, packed(i32{20}), 12); }

  hosted::tRecordingSchedulerActionSupervisor scheduler;
};

TEST_F(GorskTiming, ProgramsATriggeredRunStepByStep) {
  useReferenceTrigger();
  timing.data.preCount = 1;
  timing.data.word6 = 2;
  timing.data.externalReference = 1;
  // The words differ so that they can be found among the writes: 100 and 0xFFFF arrive one less,
  // as 99 and 0xFFFE, 0x44 arrives shifted as 0x4400, and 0xFF0000AC leaves 0xAC at 0x74.
  timing.data.wordBlock = {100, 0xFFFF, 0xA2, 0x13, 0x44, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0, 0xFF0000AC, 0x100};
  route({{kStart, 15},
         {kStart + 1, 1},
         {kReference, kExternal},
         {kReference + 1, 1},
         {kPause, kExternal},
         {kPause + 1, 1},
         {kSync, kExternal},
         {kSync + 1, 2}});

  ASSERT_EQ(goTo(kCommitted).getCode(), kSuccess);
  EXPECT_THAT(board.writes({kModule + 0x90, 12}), ElementsAre(W32(0, 0xA5), W32(4, 0xA6), W32(8, 1)));
  EXPECT_THAT(board.writesTo(kModule + 0x30), ElementsAre(0xFF));
  EXPECT_THAT(takeWrites(),
              ElementsAre(W32(0x00, 0xA2), W32(0x58, 0), W32(0x58, 0x1), W32(0x58, 0x1001), W32(0x68, 3),
                          W32(0x54, 0x12006), W32(0x50, 0x10), W32(0x64, 3),
                          // the start and pause triggers
                          W32(0x58, 0x21001), W32(0x58, 0x10021001), W32(0x58, 0x10021801), W32(0x58, 0x10021C01),
                          W32(0x58, 0x10021E01),
                          // the sample clock
                          W32(0x80, 0x13), W32(0x38, 99), W32(0x3C, 0xFFFE), W32(0x04, 0x4400), W32(0x04, 0x4440),
                          W32(0x58, 0x90021E01), W32(0x34, 0xA7), W32(0x78, 0xA8), W32(0x7C, 0xA9), W32(0x30, 0xAA),
                          W32(0x74, 0xAC), W32(0x04, 0x44C0), W32(0x6C, 0x20000000), W32(0x6C, 0x800000),
                          // the reset, with a change of clock
                          W32(0x50, 0x10), W32(0x08, 0x10000000), W32(0x08, 0x80000000), W32(0x10, 1), W32(0x10, 0x400),
                          W32(0x10, 0x40), W32(0x08, 0x20000000), W32(0x08, 0x40000000)));
  EXPECT_EQ(engine.selectedClock(), 0u);

  // The start trigger is a signal, so starting writes nothing.
  ASSERT_EQ(goTo(kStarted).getCode(), kSuccess);
  // Arming ends by setting two bits of 0x58: 0x90021E01 gains bit 29 and becomes 0xB0021E01, then
  // bit 13 makes it 0xB0023E01. The way back to connected clears them in the opposite order.
  EXPECT_THAT(takeWrites(),
              ElementsAre(W32(0x6C, 0x1000001), W32(0x6C, 0x10000800), W32(0x6C, 0x40000200), W32(0x6C, 0x4000004),
                          W32(0x50, 0x20), W32(0x50, 0x40), W32(0x58, 0xB0021E01), W32(0x58, 0xB0023E01)));

  ASSERT_EQ(goTo(kConnected).getCode(), kSuccess);
  EXPECT_THAT(takeWrites(), ElementsAre(W32(0x58, 0xB0021E01), W32(0x58, 0x90021E01), W32(0x50, 0x2000),  //
                                        W32(0x70, 0x4), W32(0x70, 0x200), W32(0x6C, 0x4000000), W32(0x6C, 0x40000000),
                                        W32(0x70, 0x800), W32(0x6C, 0x10000000), W32(0x6C, 0x200000),  //
                                        W32(0x70, 0x1), W32(0x6C, 0x1000000)));
}

TEST_F(GorskTiming, RefusesWhatItsRegistersCannotHold) {
  using tWords = tVibrexTimingWordBlock;
  // One word at a time is too large: 0x20 needs a sixth bit, and 0x10000 a seventeenth. The limit
  // applies to the word as given, so blockWord1 is refused although one less, which is what gets
  // written, would fit.
  for (const auto& [word, value] :
       {std::pair(&tWords::blockWord3, 0x20u), {&tWords::blockWord1, 0x10000u}, {&tWords::blockWord4, 0x10000u}}) {
    timing.data.wordBlock.*word = value;
    EXPECT_EQ(goTo(kCommitted).getCode(), kTimingValueOutOfRange);
    timing.data.wordBlock.*word = 0;
    task.reset();
  }
  // These values are found out only at the commit. The good value then replaces the bad one, so
  // each row fails for its own signal and the start at the end succeeds.
  for (const auto& [bad, good] : {std::pair<tRoute, u32>({kStart, 2}, 1),
                                  {{kStart + 1, 2}, 0},
                                  {{kPause, 1}, 0},
                                  {{kSync, 0}, 1},
                                  {{kSync + 1, 3}, 0}}) {
    route({bad});
    EXPECT_EQ(goTo(kCommitted).getCode(), kBadState) << bad.signal;
    route({{bad.signal, good}});
  }
  EXPECT_THAT(route({{2, 7}}), FailsAt(kBadSelector, "tVibrexTimingEngineRoutable", 82));
  EXPECT_EQ(goTo(kStarted).getCode(), kSuccess);
}

TEST_F(GorskTiming, ReportsEachHandshakeThatSticks) {
  const struct {
    u32 offset, mask, value, sync;
    i32 code;
  } cases[] = {
      {0x0C, 0x11, 0x10, 1, kPLLLockTimeout},  // the switch never ends
      {0x0C, 0x21, 0, 1, kPLLLockTimeout},     // it ends undone
      {0x0C, 1u << 31, 0, 1, kInvalidConfiguration}, {0x90, 0x20, 0, 1, kInvalidConfiguration},
      {0x90, 0x20, 0, kExternal, kEngineNotRunning}, {0x90, 0xC0, 0xC0, 1, kEngineErrorBit7},
      {0x90, 0x40, 0x40, 1, kEngineErrorBit6},       {0x50, 1 << 16, 0, 1, kHardwareTimeout},
      {0x50, 1 << 16, 1 << 16, 1, kHardwareTimeout},
  };
  board.setRecording(false);
  for (const auto& row : cases) {
    route({{kSync, row.sync}});
    // The bits in the mask read as the given value whatever the engine does. They are freed before
    // the task is reset, so the fault stays out of the teardown and the next row.
    board.stick(kEngine + row.offset, row.mask, row.value);
    EXPECT_EQ(goTo(kArmed).getCode(), row.code) << row.offset << " " << row.mask;
    board.unstick(kEngine + row.offset);
    task.reset();
  }
}

// A commit that finds the engine not ready resets it, and then wants both of its running bits.
TEST_F(GorskTiming, ACommitRefusesAnEngineThatItsResetLeavesHalfRunning) {
  // Both bits read low at first, which makes the commit reset the engine. The observer frees the
  // one at 0x0C at the reset's first write to 0x08, so that afterwards only the bit at 0x90 is
  // missing.
  board.stickLow(kEngine + 0x0C, 1u << 31);
  board.stickLow(kEngine + 0x90, 0x20);
  board.observe([&](const model::tAccess& access) {
    if (testing::Value(access, W32(kEngine + 0x08, 0x10000000))) board.unstick(kEngine + 0x0C);
  });
  EXPECT_EQ(goTo(kCommitted).getCode(), kInvalidConfiguration);
  board.observe({});
  board.unstick(kEngine + 0x90);
}

TEST_F(GorskTiming, ArmsOnlyAfterTheSettlingTime) {
  timing.data.settleTime = 5000;
  goTo(kCommitted);
  const auto committed = hosted::now();
  EXPECT_EQ(goTo(kArmed).getCode(), kSuccess);
  // The settling time is in microseconds: 5000 gives 5 ms. Adding 500 us before the division
  // rounds to the nearest millisecond.
  EXPECT_EQ((hosted::now() - committed + 500us) / 1ms, 5);
}

// The arm's last write releases the start trigger (bit 29), and the reference trigger (bit 13) only for a run that
// counts samples before it: a finite run without them has no reference trigger.
TEST_F(GorskTiming, ArmsTheReferenceTriggerOnlyForPretriggerSamples) {
  constexpr u32 kStartEnable = 1u << 29;
  constexpr u32 kReferenceEnable = 1u << 13;
  const struct {
    u32 referenceMode, pretriggerCount, enables;
  } cases[] = {{0, 0, kStartEnable}, {1, 0, kStartEnable}, {1, 3, kStartEnable | kReferenceEnable}};
  for (const auto& row : cases) {
    timing.data.referenceMode = row.referenceMode;
    timing.data.pretriggerCount = row.pretriggerCount;
    timing.data.totalCount = 5;
    ASSERT_EQ(goTo(kCommitted).getCode(), kSuccess);
    board.clearRecord();
    ASSERT_EQ(goTo(kArmed).getCode(), kSuccess);
    const auto written = board.writesTo(kEngine + 0x58);
    // An empty list has no last write, and back() on it would be undefined.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back() & (kStartEnable | kReferenceEnable), row.enables)
        << row.referenceMode << row.pretriggerCount;
    task.reset();
  }
}

TEST_F(GorskTiming, CountsThroughAReferenceTriggerAndThenHaltsTheChannels) {
  useReferenceTrigger();
  goTo(kArmed);
  EXPECT_EQ(position(), packed(u64{0}));
  goTo(kStarted);
  hosted::advance(kPeriod * 5 / 2);
  EXPECT_EQ(position(), packed(u64{2}));
  EXPECT_EQ(waitForTrigger().out, packed(u32{1}, u64{0}));

  // Puts a 32-bit counter on its last value. Two more periods take it over zero to 1, so the
  // position must be one whole wrap, plus 1, plus the 3 pretrigger samples.
  engine.waitCount = ~0u;
  hosted::advance(2 * kPeriod);
  engine.referenceTrigger();
  constexpr u64 kBeforeTrigger = (u64{1} << 32) + 1 + 3;
  EXPECT_EQ(waitForTrigger().out, packed(u32{0}, kBeforeTrigger));

  hosted::advance(20 * kPeriod);
  // Five samples, the totalCount, follow the trigger; the other fifteen periods add nothing.
  EXPECT_EQ(position(), packed(kBeforeTrigger + 5));
  EXPECT_FALSE(board.get<model::tChannelInterface>().isRunning());

  goTo(kLinked);
  goTo(kConnected);
  EXPECT_EQ(position(), packed(u64{0})) << "a new reservation counts nothing until its start";
}

TEST_F(GorskTiming, AnInterruptEndsTheWaitUntilTheNextArm) {
  useReferenceTrigger();
  goTo(kStarted);
  tStatus2 status;
  timingSupervisor->interrupt(status);
  hosted::advance(2 * kPeriod);
  const tReply stopped = waitForTrigger();
  EXPECT_EQ(stopped.status.getCode(), kOperationStopped);
  EXPECT_EQ(stopped.out, packed(u32{1}, u64{0})) << "a stopped wait answers no trigger and no position";
  goTo(kCommitted);
  goTo(kStarted);
  EXPECT_EQ(waitForTrigger().status.getCode(), kSuccess);
}

TEST_F(GorskTiming, AnOverflowEndsTheWaitAsIfTheTriggerHadCome) {
  useReferenceTrigger();
  goTo(kStarted);
  fifo.interrupts.raise(model::tScanFifo::kOverflow);
  // The interrupt has to be handled before the wait is asked. The test lets no period pass, so the
  // position is just the 3 pretrigger samples.
  hosted::settle();
  const tReply answer = waitForTrigger();
  EXPECT_EQ(answer.status.getCode(), kSuccess);
  EXPECT_EQ(answer.out, packed(u32{0}, u64{3}));
}

TEST_F(GorskTiming, ServesItsOwnCodesOnlyWithAnEngine) {
  goTo(kLinked);
  for (const u32 code :
       {kControlGetEngineIndex, kControlGetAcquiredCount, kControlWaitForReferenceTrigger, kControlFlushFifo}) {
    // Twelve bytes are room enough for the longest of the four answers, so the refusal comes from
    // the missing engine and not from the buffer.
    EXPECT_EQ(send(timingSupervisor, code, packed(0), 12).status.getCode(), kBadPointer);
  }
  goTo(kStarted);
  // A wait whose time-out cannot be read is not made, and answers nothing.
  const std::pair<tBytes, i32> unreadable[] = {{{}, kBadPointer}, {packed(u16{20}), kBadState}};
  for (const auto& [timeout, code] : unreadable) {
    const tReply refused = send(timingSupervisor, kControlWaitForReferenceTrigger, timeout, 12);
    EXPECT_EQ(refused.status.getCode(), code);
    EXPECT_EQ(refused.out, tBytes(12));
  }
  EXPECT_EQ(send(timingSupervisor, kControlGetEngineIndex, {}, 2).out, packed(u16{0}));
  EXPECT_EQ(send(timingSupervisor, kControlGetEngineIndex, {}, 1).status.getCode(), kEndOfBufferWarning);
  EXPECT_EQ(send(timingSupervisor, kControlGetAcquiredCount, {}, 7).status.getCode(), kBadState);
  EXPECT_THAT(send(timingSupervisor, 920).status, FailsAt(kNotSupported, kSupervisor, 332));
  hosted::advance(2 * kPeriod);
  // Without data in the FIFO the flush would prove nothing.
  ASSERT_FALSE(fifo.isEmpty());
  send(timingSupervisor, kControlFlushFifo);
  EXPECT_TRUE(fifo.isEmpty());
}

TEST_F(GorskTiming, StartsAndStopsALinkedActionButRefusesToFireIt) {
  timing.parameters.linkPeerID = 7;
  // Only the mode that fires the action on every sample asks the engine to take it.
  timing.parameters.linkMode = 1;
  goTo(kInitialized);
  // The peer is added under the number that linkPeerID names, while the task is still initialized
  // and has not linked anything.
  task->addPeer(7, scheduler);
  goTo(kStarted);
  goTo(kArmed);
  EXPECT_THAT(scheduler.action().calls(), ElementsAre("start", "stop")) << "the action stops with the engine";
  goTo(kInitialized);
  EXPECT_THAT(scheduler.action().calls(), ElementsAre("start", "stop"));

  timing.parameters.linkMode = 2;
  tStatus2 status;
  // The task exists already, so the changed mode is handed to its supervisor by this call.
  timingSupervisor->configure(timing, status);
  EXPECT_THAT(goTo(kReserved), FailsAt(kNotSupported, "tVibrexInputInterruptControllerPrimitive", 325));
  // The task gives back what its failed step reserved; on its own, the supervisor keeps the refused engine until its
  // unreserve.
  ASSERT_EQ(goTo(kLinked).getCode(), kSuccess);
  timingSupervisor->reserve(status);
  EXPECT_THAT(status, FailsAt(kNotSupported, "tVibrexInputInterruptControllerPrimitive", 325));
  EXPECT_EQ(reservation("AITimingController"), kResourceReserved);
  // A fresh status, because the one before still holds the error of the reserve.
  tStatus2 unreserved;
  timingSupervisor->unreserve(unreserved);
  EXPECT_EQ(unreserved.getCode(), kSuccess);
  EXPECT_EQ(reservation("AITimingController"), kSuccess);
}

TEST_F(GorskTiming, RefusesACommitWhenToldTo) {
  timing.parameters.refuseCommit = 1;
  EXPECT_THAT(goTo(kCommitted), FailsAt(kCommitRefused, kSupervisor, 255));
}

}  // namespace
}  // namespace host
