/*
 * Runs the input supervisors for sample timing, single-point transfer and on-demand transfer
 * against an emulated board. The fixture publishes the timing and single-point primitives by name
 * and prepares one settings record per supervisor; a test adapts these records, adds them to a
 * hosted task and moves the task up to a state and back to kInitialized. Between the two moves it
 * sends control codes, reads samples and advances the hosted clock. The last tests leave the
 * normal path: a task that refuses writers, and allocations that fail one by one. What they look
 * for is leftovers, such as reservations, registered writers or an observer still attached.
 */
#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "platform/hosted/hrt/thread.h"
#include "supervisors/transfer/input_hwtsp_supervisor.h"
#include "supervisors/transfer/input_immediate_supervisor.h"
#include "tests/support/analog_input_rig.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlSetSamplePeriod = 0x696E7075;          // "inpu"
constexpr u32 kControlMapSampleMemory = 0x696E7076;          // "inpv"
constexpr u32 kControlUnmapSampleMemory = 0x696E7077;        // "inpw"
constexpr u32 kControlRearm = 0x696E7078;                    // "inpx"
constexpr u32 kControlGetAcquiredCount = 0x68686F6D;         // "hhom"
constexpr u32 kControlWaitForReferenceTrigger = 0x68686F6E;  // "hhon"
constexpr u32 kControlFlushFifo = 0x68686F7A;                // "hhoz"
constexpr u32 kControlWaitForNextClock = 400;
// The time-out given here is kept by the supervisor, and kControlWaitForNextClock uses it from
// then on: after a 5 sent with this code, a plain wait on a stopped clock also lasts at least 5
// ms.
constexpr u32 kControlWaitForNextClockWithin = 401;

using testing::ElementsAre;

constexpr char kTiming[] = "tInputTimingControllerSupervisor";
constexpr char kSinglePoint[] = "tInputHWTSPControllerSupervisor";
constexpr char kOnDemand[] = "tInputImmediateTransferSupervisor";
constexpr u32 kTimingID = 1;
constexpr u32 kActionID = 2;
constexpr auto kPeriod = tAnalogInputRig::kPeriod;

// The settings are plain members, so a change made in one test doesn't reach another: the
// framework builds a new fixture for each test.
class InputSupervisors : public tSupervisorFixture {
 protected:
  InputSupervisors() {
    publish<tKRX9InputTimingControllerPrimitive>("Timing", &rig.timing);
    publish<tKRX9InputHWTSPControllerPrimitive>("SinglePoint", &stream);

    timing.data = tAnalogInputRig::clocked();
    timing.parameters.identifier = identifier("Timing");
    // This ID is what onDemand.link.linkedSupervisorID refers to. If the two differed, the
    // on-demand supervisor couldn't find its timing peer when the task connects.
    timing.setRuntimePrimitiveID(kTimingID, rig.status);
    singlePoint.data = {.valueBytes = 4, .valuesPerSample = 3, .sampleWaitMode = 0};
    singlePoint.link.identifier = identifier("SinglePoint");
    onDemand.data = {.waitMode = 0, .channelCount = 3, .sampleStride = 4};
    onDemand.link.linkedSupervisorID = kTimingID;
    // The factory is named by a string and looked up at run time, so a misspelling shows up only
    // as an error code while the task connects, not when this is built.
    onDemand.link.primitiveClassName = tString("nQelVarnel100::tInputImmediateTransferPrimitiveFactory");
  }
  // Runs before the fixture's members are destroyed, so the interrupts are detached while the rig
  // and the stream still exist.
  void TearDown() override { rig.detachInterrupts(); }

  // Call this only once the supervisor holds its primitive, as after goTo(task, kStarted). The
  // pointer is dereferenced unchecked, and getStreamPrimitive() gives null when a reservation has
  // failed.
  static iInputStream& streamOf(iPrimitiveSupervisor& supervisor) {
    return *objectCast<iInputStreamPrimitiveSupervisor>(&supervisor)->getStreamPrimitive();
  }

  tAnalogInputRig rig;
  // Built from the rig's hardware, timing and status, so it has to stay declared after the rig.
  tKRX9InputHWTSPControllerPrimitive stream{rig.singlePointHardware(), &rig.timing, &rig.timing, rig.status};
  tInputTimingControllerSettings timing;
  tInputHWTSPControllerSettings singlePoint;
  tInputImmediateTransferSettings onDemand;
};

TEST_F(InputSupervisors, TheLinkedActionHearsOfEachSample) {
  // The two parameters differ from each other and from zero, so the value the peer receives shows
  // which source notified it.
  timing.parameters.linkParameter = 7;
  timing.data.actionParameter = 9;
  // The sample clock passes the link's parameter in the first mode and none in the second; a converted point passes
  // the record's.
  const struct {
    u32 mode, subMode, parameter;
  } cases[] = {{1, 0, 7}, {2, 0, 9}, {2, 1, 0}};
  for (const auto& [mode, subMode, parameter] : cases) {
    SCOPED_TRACE(mode * 10 + subMode);
    // Declared before the task, so that it is destroyed after the task that refers to it.
    hosted::tRecordingSchedulerActionSupervisor peer;
    timing.parameters.linkPeerID = kActionID;
    timing.parameters.linkMode = mode;
    timing.parameters.linkSubMode = subMode;
    hosted::tTask task;
    task.addPeer(kActionID, peer);
    add(task, kTiming, timing);
    ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
    // Two and a half periods give exactly two notifications, and the spare half keeps the end of
    // the wait away from a clock edge.
    hosted::advance(5 * kPeriod / 2);
    ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
    EXPECT_THAT(peer.action().calls(), ElementsAre("start", "notify 0", "notify 1", "stop"));
    EXPECT_THAT(peer.action().parameters(), ElementsAre(parameter, parameter));
  }
}

// The failure in reserve() comes after the controller has been claimed, so the claim remains and
// the caller must still call unreserve(). Commit is then tried on the same supervisor, to see that
// a refusal takes back what the commit had already set up.
TEST_F(InputSupervisors, ABadSubModeKeepsTheControllerReservedAndARefusedCommitIsUndone) {
  timing.parameters.linkMode = 2;
  timing.parameters.linkSubMode = 7;
  timing.parameters.refuseCommit = 1;
  hosted::tTask task;
  auto& supervisor = add(task, kTiming, timing);
  tStatus2 status;
  supervisor.reserve(status);
  EXPECT_THAT(status, FailsAt(kBadState, kTiming, 156));
  EXPECT_TRUE(anyReserved());

  EXPECT_THAT(control(supervisor, kActionCommit).status, FailsAt(kCommitRefused, kTiming, 243));
  // Raises slot 9 by hand. Had the refused commit left its listener in place, the timing primitive
  // would now record the source as fired.
  rig.dispatcher.getSlot(9).notifyFirstListener();
  EXPECT_FALSE(rig.timing.hasSource9Fired());
  supervisor.unreserve(rig.status);
}

TEST_F(InputSupervisors, TheTimingSupervisorAnswersItsCodes) {
  hosted::tTask task;
  auto& supervisor = add(task, kTiming, timing);
  // The number after the input block is the size of the reply in bytes: 4 for the u32 that tells
  // whether the period was taken, 8 for the u64 count below.
  const auto setPeriod = [&](u32 ticks) { return control(supervisor, kControlSetSamplePeriod, packed(ticks), 4).out; };
  const auto count = [&] { return control(supervisor, kControlGetAcquiredCount, {}, 8).out; };
  ASSERT_EQ(goTo(task, kArmed).getCode(), kSuccess);
  // An armed task is not running yet, so the request succeeds as a call but answers 0 and changes
  // nothing.
  EXPECT_EQ(setPeriod(1), packed(u32{0}));
  EXPECT_EQ(count(), packed(u64{0}));

  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  // Doubling the period halves the samples: the six original periods that pass next hold only
  // three of the new ones, hence the count of 3.
  EXPECT_EQ(setPeriod(2 * timing.data.word12), packed(u32{1}));
  hosted::advance(6 * kPeriod);
  EXPECT_EQ(count(), packed(u64{3}));
  EXPECT_EQ(control(supervisor, kControlWaitForReferenceTrigger, packed(i32{1}), 12).out, packed(u32{1}, u64{0}));

  EXPECT_EQ(control(supervisor, kControlFlushFifo).status.getCode(), kSuccess);
  EXPECT_TRUE(rig.board.get<model::tScanFifo>().isEmpty());
  EXPECT_EQ(control(supervisor, kControlRearm).status.getCode(), kSuccess);
  EXPECT_EQ(rig.engine.state(), model::tAnalogInput::kWaitingForStart);

  // A two-byte block is too short for the u32 period and is refused, rather than read past its
  // end.
  EXPECT_EQ(control(supervisor, kControlSetSamplePeriod, packed(u16{1}), 4).status.getCode(), kBadState);
  EXPECT_THAT(control(supervisor, 5).status, FailsAt(kNotSupported, kTiming, 367));
  task.interrupt(rig.status);
  // The wait ends with an error after the interrupt, yet its 12-byte reply is still filled in.
  const auto interrupted = control(supervisor, kControlWaitForReferenceTrigger, packed(i32{-1}), 12);
  EXPECT_EQ(interrupted.status.getCode(), kOperationStopped);
  EXPECT_EQ(interrupted.out, packed(u32{1}, u64{0}));

  // Switched off, the period stays as it is even while running.
  timing.parameters.periodUpdateDisabled = 1;
  supervisor.configure(timing, rig.status);
  EXPECT_EQ(setPeriod(timing.data.word12), packed(u32{0}));
  EXPECT_EQ(rig.status.getCode(), kSuccess);
}

TEST_F(InputSupervisors, RunAnOnDemandTask) {
  // Clears the clocked setup from the fixture, since here the reads themselves pace the samples.
  timing.data = {};
  hosted::tTask task;
  auto& transfer = add(task, kOnDemand, onDemand);
  // The timing supervisor is added after the transfer that links to it. This order works because
  // the link is resolved when the task connects, not when a supervisor is added.
  add(task, kTiming, timing);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  EXPECT_EQ(rig.read(streamOf(transfer), 2).values, rig.points(0, 2));
  EXPECT_EQ(control(transfer, kActionArm).status.getCode(), kNotSupported);
  task.interrupt(rig.status);
  EXPECT_EQ(rig.read(streamOf(transfer)).code(), kOperationAborted);

  EXPECT_EQ(task.softwareActions().writers(), 1u);
  ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
  EXPECT_EQ(task.softwareActions().isDoneEvents(), 1u);
  EXPECT_EQ(task.softwareActions().writers(), 0u);
  EXPECT_EQ(rig.notifier.observer, nullptr);
}

// Three ways for the link to go wrong: a peer that exists but isn't a timing supervisor, a class
// that exists but isn't a factory, and a name that no class has. The first two fail in the cast,
// the last already in the lookup.
TEST_F(InputSupervisors, OnDemandRefusesAForeignPeerOrFactory) {
  const auto outcome = [&](u32 peerID, const char* factory) {
    onDemand.link.linkedSupervisorID = peerID;
    onDemand.link.primitiveClassName = tString(factory);
    hosted::tRecordingSchedulerActionSupervisor foreign;
    hosted::tTask task;
    task.addPeer(kActionID, foreign);
    add(task, kOnDemand, onDemand);
    add(task, kTiming, timing);
    return goTo(task, kConnected).getCode();
  };
  EXPECT_EQ(outcome(kActionID, "nQelVarnel100::tInputImmediateTransferPrimitiveFactory"), kBadCast);
  EXPECT_EQ(outcome(kTimingID, "nQelVarnel100::tInputImmediateTransferSettings"), kBadCast);
  EXPECT_EQ(outcome(kTimingID, "nobody"), kClassNotFound);
}

TEST_F(InputSupervisors, RunASinglePointTask) {
  hosted::tTask task;
  auto& transfer = add(task, kSinglePoint, singlePoint);
  add(task, kTiming, timing);
  // Before the task has started the supervisor has no primitive to wait on, so the code fails with
  // kBadPointer instead of blocking.
  EXPECT_THAT(control(transfer, kControlWaitForNextClock).status, FailsAt(kBadPointer, kSinglePoint, 241));
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  EXPECT_EQ(rig.read(streamOf(transfer), 3).values, rig.points(0, 3));
  EXPECT_EQ(control(transfer, kControlWaitForNextClock).status.getCode(), kSuccess);
  EXPECT_EQ(rig.read(streamOf(transfer)).values, rig.points(3));

  tStatus2 status;
  // The error is recorded on the task, not on the transfer; the transfer's check has to fetch it
  // from there.
  task.recordError(kDeviceRemoved);
  objectCast<iSinglePointErrorCheck>(&transfer)->checkForErrors(status);
  EXPECT_EQ(status.getCode(), kDeviceRemoved);

  // With the clock stopped no further edge can arrive, so the wait below can end only by its
  // time-out.
  rig.timing.stop(rig.status);
  EXPECT_EQ(control(transfer, kControlWaitForNextClockWithin, packed(u32{5})).status.getCode(), kOperationTimeout);
  ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
  EXPECT_EQ(task.softwareActions().isDoneEvents(), 1u);
  EXPECT_EQ(task.softwareActions().writers(), 0u);
}

TEST_F(InputSupervisors, ARefusedClockTimeOutLeavesTheLastOneInForce) {
  hosted::tTask task;
  auto& transfer = add(task, kSinglePoint, singlePoint);
  add(task, kTiming, timing);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  rig.timing.stop(rig.status);
  ASSERT_EQ(control(transfer, kControlWaitForNextClockWithin, packed(u32{5})).status.getCode(), kOperationTimeout);

  // Sent without an input block, so there is no new time-out to store. The refusal must come
  // before the stored value is touched, or the next wait would not last 5 ms.
  EXPECT_THAT(control(transfer, kControlWaitForNextClockWithin).status,
              FailsAt(kBadPointer, "tParameterBlockValidateHelper", 30));
  const auto start = hosted::now();
  EXPECT_EQ(control(transfer, kControlWaitForNextClock).status.getCode(), kOperationTimeout);
  EXPECT_GE((hosted::now() - start) / std::chrono::milliseconds(1), 5) << "the check still waits the 5 ms set before";
  ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
}

TEST_F(InputSupervisors, WithSoftwareActionsOffNeitherTransferJoinsTheStream) {
  {
    singlePoint.link.softwareActionOff = 1;
    hosted::tTask task;
    auto& transfer = add(task, kSinglePoint, singlePoint);
    add(task, kTiming, timing);
    ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
    EXPECT_EQ(task.softwareActions().writers(), 0u);
    rig.timing.stop(rig.status);
    // The same stopped clock makes this code time out when software actions are on.
    EXPECT_EQ(control(transfer, kControlWaitForNextClockWithin, packed(u32{5})).status.getCode(), kSuccess)
        << "nothing waits for the clock";
    tStatus2 checked;
    objectCast<iSinglePointErrorCheck>(&transfer)->checkForErrors(checked);
    EXPECT_EQ(checked.getCode(), kSuccess) << "nor does the error check";
    ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
    EXPECT_EQ(task.softwareActions().isDoneEvents(), 1u) << "the primitive still tells of its end";
  }
  {
    onDemand.link.softwareActionOff = 1;
    timing.data = {};
    hosted::tTask task;
    auto& transfer = add(task, kOnDemand, onDemand);
    add(task, kTiming, timing);
    ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
    EXPECT_EQ(task.softwareActions().writers(), 0u);
    EXPECT_EQ(control(transfer, kActionStop).status.getCode(), kSuccess);
    ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
    // Unlike the single-point transfer above, the on-demand one sends no done event once its
    // software actions are off.
    EXPECT_EQ(task.softwareActions().isDoneEvents(), 0u);
    EXPECT_EQ(task.softwareActions().writers(), 0u);
  }
}

TEST_F(InputSupervisors, OneProcessAtATimeMapsTheSamples) {
  hosted::tTask task;
  auto& transfer = add(task, kSinglePoint, singlePoint);
  add(task, kTiming, timing);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  // The 28 bytes of the reply are a pointer at 0, two u32 at 8 and 12, a second pointer at 16 and
  // a u32 at 24. The offsets rely on 8-byte pointers.
  const auto map = [&] { return control(transfer, kControlMapSampleMemory, {}, 28); };
  ASSERT_EQ(map().status.getCode(), kSuccess);
  const tReply again = map();
  ASSERT_EQ(again.status.getCode(), kSuccess);

  const u32* pushed = nullptr;
  const u32* ring = nullptr;
  std::memcpy(&pushed, &again.out[0], sizeof pushed);
  std::memcpy(&ring, &again.out[16], sizeof ring);
  EXPECT_EQ(again.out, packed(pushed, u32{11 * 64}, u32{0}, ring, u32{4096}));
  // One and a half periods bring in one sample, whose three values land at the start of the ring.
  // They are read through the mapped pointers, without any call to the supervisor.
  hosted::advance(3 * kPeriod / 2);
  EXPECT_EQ(pushed[1], 0xFFFFFFu);
  EXPECT_EQ(std::vector(ring, ring + 3), rig.points(0));

  EXPECT_THAT(control(transfer, kControlMapSampleMemory).status,
              FailsAt(kBadPointer, "tParameterBlockValidateHelper", 30));
  hosted::setProcessId(hosted::kDefaultProcessId + 1);
  const tReply refused = map();
  EXPECT_THAT(refused.status, FailsAt(kBadState, kSinglePoint, 308)) << "a request without a block unmaps nothing";
  EXPECT_EQ(refused.out, std::vector<u8>(28)) << "nothing of the mapping is told";
  hosted::setProcessId(hosted::kDefaultProcessId);
  // Only the process that holds the mapping is shown releasing it; after that the other process
  // can map.
  EXPECT_EQ(control(transfer, kControlUnmapSampleMemory).status.getCode(), kSuccess);
  hosted::setProcessId(hosted::kDefaultProcessId + 1);
  EXPECT_EQ(map().status.getCode(), kSuccess);
}

/// A task whose software actions take no writer.
struct tRefusingTask final : iRuntimeFacade, iSoftwareActionStreamWritable {
  // Answers every interface request with this one object, so the supervisors get the refusing
  // writer registry below whichever class they ask for.
  tObject* getInterface(tClassID, tStatus2&) override { return this; }
  bool isRunning(tStatus2&) override { return false; }
  void checkForErrors(tStatus2&) override {}
  void executeSoftwareAction(const iSoftwareAction&, tStatus2&) override {}
  void registerWriter(u32, tStatus2& status) override { setTStatus2(status, kResourceBusy); }
  void unregisterWriter(u32, tStatus2&) override { ADD_FAILURE() << "nothing was registered"; }
};

TEST_F(InputSupervisors, AFailedRegistrationLeavesTheRingFreeForTheNextReserve) {
  tRefusingTask task;
  tInputHWTSPControllerSupervisor supervisor;
  supervisor.initialize(singlePoint, &task, rig.status);
  // The second attempt matters: a ring left claimed by the first would make it fail with something
  // other than kResourceBusy.
  for (int attempt = 0; attempt < 2; ++attempt) {
    tStatus2 status;
    supervisor.reserve(status);
    EXPECT_EQ(status.getCode(), kResourceBusy);
    EXPECT_FALSE(anyReserved());
  }
}

TEST_F(InputSupervisors, AFailedRegistrationDestroysTheOnDemandPrimitive) {
  tRefusingTask task;
  tInputImmediateTransferSupervisor supervisor;
  supervisor.initialize(onDemand, &task, rig.status);
  ASSERT_EQ(rig.status.getCode(), kSuccess);
  tStatus2 status;
  supervisor.reserve(status);
  EXPECT_EQ(status.getCode(), kResourceBusy);
  EXPECT_EQ(supervisor.getStreamPrimitive(), nullptr);
}

TEST_F(InputSupervisors, SurviveEveryFailedAllocation) {
  for (const auto& [name, settings] :
       {std::pair<std::string, const iPrimitiveSettings*>{kSinglePoint, &singlePoint}, {kOnDemand, &onDemand}}) {
    // The status is handed on from step to step even after a failure, and the way back to
    // kInitialized is always tried. Wherever an allocation fails, nothing may stay reserved or
    // observed.
    const auto scenario = [&, &name = name, settings = settings] {
      tStatus2 status;
      hosted::tTask task;
      task.add("nQelVarnel100::" + name, *settings, status);
      task.add(std::string("nQelVarnel100::") + kTiming, timing, status);
      task.goTo(kStarted, status);
      task.goTo(kInitialized, status);
      EXPECT_FALSE(anyReserved());
      EXPECT_EQ(rig.notifier.observer, nullptr);
      return status.isSuccess();
    };
    ASSERT_TRUE(scenario());  // the DMA map keeps its storage from the first run
    // The lower bound guards against a scenario that hardly allocates and would therefore prove
    // nothing.
    EXPECT_GT(failEachAllocation(scenario), 3u);
  }
}

}  // namespace
}  // namespace nQelVarnel100
