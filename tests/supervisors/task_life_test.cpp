/*
 * Takes sample supervisors through the life of a task, up through link, reserve, connect, commit,
 * arm and start and down again, and makes single steps fail. The two primitives log the calls they
 * get and fail at the step that their failing field names, so the tests compare that log with the
 * supervisor's state. A failure on the way up takes the task back to the state before the failed
 * step, while one on the way down is reported and the remaining steps still run. Further tests
 * cover the state machine alone, single control codes, routes and lists of linkers.
 */
#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "primitives/routing/routable.h"
#include "settings/task_settings.h"
#include "supervisors/base/auto_controller.h"
#include "supervisors/base/channel_codes.h"
#include "supervisors/base/reserving_supervisor.h"
#include "supervisors/linking/linker_list.h"
#include "supervisors/linking/scheduler_action_linker.h"
#include "supervisors/linking/singular_linker.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using tState = tSupervisorState;

struct tSample : tRecordingSteps {
  void setCountedEventListener(iSchedulerAction* action, tStatus2& status) {
    note(action ? "attach" : "detach", status);
  }
  void setPeer(tSample* peer, tStatus2& status) { note(peer ? "peer" : "no peer", status); }

  u32 readCalibrationGroups01(tStatus2& status) { return note("read 01", status), 0x01; }
  u32 readCalibrationGroups23(tStatus2& status) { return note("read 23", status), 0x23; }
  void issueCommandEight(tStatus2& status) { note("reset", status); }
  void setFrontEnd(u32 channel, u8 first, u8 second, tStatus2& status) {
    // The vector of u32 prints the two bytes as numbers and not as characters.
    note(testing::PrintToString(std::vector<u32>{channel, first, second}), status);
  }
};

class tSampleSupervisor final
    : public tImplements<tSampleSupervisor, tReservingSupervisor<tPowerAmpSettings, tSample>> {
 public:
  explicit tSampleSupervisor(u32 actions = kAllActions)
      : tImplements({.actions = actions, .unknownCode = {"sample", 7}}) {}

  tSample* getPrimitive() { return primitive(); }

  tSchedulerActionLinker<tSample> timingLink;

 private:
  const iResourceIdentifier& resourceIdentifier() const override { return settings().identifier; }
  void applySettings(tSample& sample, tStatus2& status) override { sample.note("settings", status); }

  void onLink(iSupervisorLookup& peers, tStatus2& status) override { timingLink.link(peers, status); }
  void onConnect(tStatus2& status) override {
    // Has to come before the attach, which calls this primitive.
    timingLink.setOwnPrimitive(primitive());
    timingLink.attach(status);
  }
  void onDisconnect(tStatus2& status) override { timingLink.detach(status); }

  void onControl(const tControlRequest& request, tStatus2& status) override {
    // Applies the action to the primitive at once. If the code is refused further down, the object
    // undoes it as it goes out of scope, where the counterpart is supported, so it must outlive
    // that refusal. An action that itself failed is not undone.
    const tAutoController action(request.code, primitive(), stateMachine(), status);
    // The status comes first: without a primitive it is already fatal, and going on would
    // dereference null.
    if (status.isFatal() || handleCalibrationReadCodes(request, *primitive(), status)) return;
    if (!handleFrontEndCodes(request, *primitive(), status)) refuseUnlessSupported(request, status);
  }
};

class TaskLife : public tSupervisorFixture {
 protected:
  TaskLife() {
    publish<tSample>("sample", &first, 0);
    publish<tSample>("sample", &second, 1);
  }

  // The number picks the primitive, 0 for first and 1 for second, as published above.
  tPowerAmpSettings settingsFor(i32 number) {
    tPowerAmpSettings settings;
    settings.identifier = identifier("sample", number);
    settings.setRuntimePrimitiveID(number, status);
    return settings;
  }

  tSample first;
  tSample second;
  tStatus2 status;
};

TEST_F(TaskLife, AFailureAtAnyStepLeavesEverySupervisorInTheStateBeforeIt) {
  const struct {
    const char* failing;
    tState state;
    std::vector<std::string> firstSees;
  } cases[] = {
      {"link", tState::kInitialized, {}},
      {"settings", tState::kLinked, {"settings"}},
      {"attach", tState::kReserved, {"settings", "detach"}},
      {"commit", tState::kConnected, {"settings", "commit", "uncommit"}},
      {"arm", tState::kCommitted, {"settings", "commit", "arm", "disarm"}},
      {"start", tState::kArmed, {"settings", "commit", "arm", "start", "stop"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.failing);
    const bool badPeer = row.state == tState::kInitialized;
    first.calls.clear();
    // The second supervisor's primitive fails, and the first one's log shows how a step that had
    // already succeeded is taken back.
    second.failing = row.failing;
    tSampleSupervisor a, b;
    hosted::tRecordingSchedulerActionSupervisor scheduler;
    hosted::tTask task;
    task.add(a, settingsFor(0), status);
    task.add(b, settingsFor(1), status);
    task.addPeer(9, scheduler);
    // ID 9 is the scheduler; 0 is not, so the link fails with a bad cast. The first supervisor
    // gets no peer, which is why its log has a detach but no attach.
    b.timingLink.setPeerID(badPeer ? 0 : 9);

    EXPECT_EQ(goTo(task, kStarted).getCode(), badPeer ? kBadCast : kFirmwareFault);
    EXPECT_EQ(a.getState(), row.state);
    EXPECT_EQ(b.getState(), row.state);
    EXPECT_EQ(first.calls, row.firstSees);
    EXPECT_EQ(anyReserved(), row.state >= tState::kReserved);
    EXPECT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
    EXPECT_FALSE(anyReserved());
  }
}

TEST_F(TaskLife, AFailureOnTheWayDownIsReportedAndStopsNothing) {
  for (const char* failing : {"stop", "disarm", "uncommit", "detach"}) {
    first.calls.clear();
    first.failing = failing;
    tSampleSupervisor supervisor;
    hosted::tTask task;
    task.add(supervisor, settingsFor(0), status);
    ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
    // The failing step is logged like the others, and those after it still run, down to detach.
    EXPECT_EQ(goTo(task, kInitialized).getCode(), kFirmwareFault);
    EXPECT_THAT(first.calls, ElementsAre("settings", "commit", "arm", "start", "stop", "disarm", "uncommit", "detach"));
    EXPECT_EQ(supervisor.getState(), tState::kInitialized);
    EXPECT_FALSE(anyReserved());
  }
}

TEST_F(TaskLife, UnwindReplaysTheSupportedUndoActionsPastAFailure) {
  // The second supervisor supports commit, arm and disarm, so unwind passes over stop and uncommit
  // for it. Both still end at connected, and neither is detached, as unwind goes no lower.
  tSampleSupervisor all, some(kCommitArmDisarm);
  hosted::tTask task;
  task.add(all, settingsFor(0), status);
  task.add(some, settingsFor(1), status);
  task.goTo(kStarted, status);
  first.failing = "disarm";
  task.unwind(status);
  EXPECT_EQ(status.getCode(), kFirmwareFault);
  EXPECT_THAT(first.calls, ElementsAre("settings", "commit", "arm", "start", "stop", "disarm", "uncommit"));
  EXPECT_THAT(second.calls, ElementsAre("settings", "commit", "arm", "disarm"));
  EXPECT_EQ(all.getState(), tState::kConnected);
  EXPECT_EQ(some.getState(), tState::kConnected);
}

// A stop that failed still counts as done: the state is down at armed, and unwind goes on from there.
TEST_F(TaskLife, UnwindAfterAFailedStopDoesNotStopAgain) {
  tSampleSupervisor supervisor;
  hosted::tTask task;
  task.add(supervisor, settingsFor(0), status);
  task.goTo(kStarted, status);
  first.failing = "stop";
  EXPECT_EQ(control(supervisor, kActionStop).status.getCode(), kFirmwareFault);
  EXPECT_EQ(supervisor.getState(), tState::kArmed);

  // The primitive would still fail a stop, so the success shows that none was sent.
  supervisor.unwind(status);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_THAT(first.calls, ElementsAre("settings", "commit", "arm", "start", "stop", "disarm", "uncommit"));
  EXPECT_EQ(supervisor.getState(), tState::kConnected);
}

TEST_F(TaskLife, UnwindStopsARunningPrimitiveWhateverCodeCameBefore) {
  const struct {
    u32 code;
    tState state;
  } cases[] = {{kOperationUnlink, tState::kStarted},
               {kOperationUnwind, tState::kStarted},
               {kActionCommit, tState::kCommitted},
               {kActionUncommit, tState::kConnected}};
  for (const auto& row : cases) {
    tSampleSupervisor supervisor;
    hosted::tTask task;
    task.add(supervisor, settingsFor(0), status);
    task.goTo(kStarted, status);
    // A commit sent to a running supervisor lowers the recorded state to committed, although the
    // primitive still runs. Unwind must stop it all the same, so the state alone cannot decide
    // which steps it takes.
    control(supervisor, row.code);
    EXPECT_EQ(supervisor.getState(), row.state) << row.code;
    first.calls.clear();
    task.unwind(status);
    EXPECT_THAT(first.calls, testing::IsSupersetOf({"stop", "disarm"})) << row.code;
  }
}

TEST(StateMachine, TheWayDownSkipsTheStatesThatHaveNoAction) {
  // A state is passed over on the way down when none of its actions is supported. After a stop,
  // disarm support leaves the machine armed, commit and uncommit without arm or disarm leave it
  // committed, and no support at all takes it to connected.
  const struct {
    u32 actions, code;
    tState state;
    u32 from = kActionStart;
  } cases[] = {
      {kSupportsDisarm, kActionStop, tState::kArmed},
      {kCommitStartStopUncommit, kActionStop, tState::kCommitted},
      {kNoActions, kActionStop, tState::kConnected},
      {kSupportsUncommit, kActionDisarm, tState::kCommitted},
      {kSupportsArm, kActionDisarm, tState::kConnected},
      {kSupportsCommit, kActionDisarm, tState::kCommitted},
      {kAllActions, 920, tState::kStarted},
      {kAllActions, kOperationUnwind, tState::kConnected},
      // Unwind only ever lowers the state.
      {kAllActions, kOperationUnwind, tState::kReserved, kOperationReserve},
  };
  for (const auto& row : cases) {
    tSupervisorStateMachine machine;
    tStatus2 status;
    machine.setSupportedActions(row.actions, status);
    setStatusCode(status, kSystemFaultWarning);
    // A warning does not keep the start from counting, and the error set next does not keep the
    // way down from lowering the state.
    machine.endOperation(row.from, status);
    setStatusCode(status, kBadState);
    machine.endOperation(row.code, status);
    EXPECT_EQ(machine.getState(), row.state) << row.actions << " " << row.code << " from " << row.from;
  }
}

TEST_F(TaskLife, AForwardActionThatFailsIsNotTakenBack) {
  tSampleSupervisor supervisor;
  hosted::tTask task;
  task.add(supervisor, settingsFor(0), status);
  task.goTo(kConnected, status);
  for (const auto& [code, step] : {std::pair{kActionCommit, "commit"}, {kActionArm, "arm"}, {kActionStart, "start"}}) {
    // Sent one by one, the codes reach the primitive whatever the state: arm and start come
    // through although the failed commit left it at connected. No undo step appears in the log.
    first.failing = step;
    EXPECT_EQ(control(supervisor, code).status.getCode(), kFirmwareFault) << step;
  }
  EXPECT_THAT(first.calls, ElementsAre("settings", "commit", "arm", "start"));
  EXPECT_EQ(supervisor.getState(), tState::kConnected);
}

TEST_F(TaskLife, AnUnsupportedActionIsAppliedRefusedAndUndoneWhereThatIsSupported) {
  tSampleSupervisor supervisor(kSupportsStop);
  hosted::tTask task;
  task.add(supervisor, settingsFor(0), status);
  EXPECT_THAT(control(supervisor, 920).status, FailsAt(kBadPointer, "tAutoController", 30));
  task.goTo(kConnected, status);
  // The start is undone by stop, which is supported. The commit stays, since uncommit is not, and
  // 802 does not reach the primitive.
  for (const u32 code : {kActionStart, kActionCommit, 802U}) {
    EXPECT_THAT(control(supervisor, code).status, FailsAt(kNotSupported, "sample", 7));
  }
  EXPECT_THAT(first.calls, ElementsAre("settings", "start", "stop", "commit"));
  EXPECT_EQ(supervisor.getState(), tState::kConnected);
}

TEST_F(TaskLife, ControlCodesActOnlyOnCompleteBlocks) {
  tSampleSupervisor supervisor;
  hosted::tTask task;
  task.add(supervisor, settingsFor(0), status);
  task.goTo(kConnected, status);
  const auto missing = FailsAt(kBadPointer, "tParameterBlockValidateHelper", 30);
  const auto tooShort = FailsAt(kBadState, "tParameterBlockValidateHelper", 61);

  EXPECT_EQ(control(supervisor, 800, {}, 4).out, packed(0x01));
  EXPECT_EQ(control(supervisor, 801, {}, 4).out, packed(0x23));
  EXPECT_THAT(control(supervisor, 800).status, missing);
  // A block that is there but too short is found after the primitive was read, hence the second
  // "read 23" in the log.
  EXPECT_THAT(control(supervisor, 801, {}, 3).status, tooShort);
  EXPECT_THAT(control(supervisor, 803).status, missing);
  // Code 803 needs 4 + 1 + 1 = 6 bytes and this block has 5, so nothing reaches the primitive.
  EXPECT_THAT(control(supervisor, 803, packed(5, u8{6})).status, tooShort);
  EXPECT_EQ(control(supervisor, 803, packed(5, u8{6}, u8{7})).status.getCode(), kSuccess);
  EXPECT_EQ(control(supervisor, 804).status.getCode(), kSuccess);
  // A code without its out block reads nothing.
  EXPECT_THAT(first.calls, ElementsAre("settings", "read 01", "read 23", "read 23", "{ 5, 6, 7 }", "reset"));
}

TEST_F(TaskLife, AWarningOfABlockOtherThanItsEndStaysOutOfTheStatus) {
  /// A framework's block that ends each access with a warning of its own and reads 5 throughout.
  struct tWarningBlock final : nQelLisk100::tDecodingReader<nQelLisk100::tEncodingWriter<iControlParameterBlock>> {
    u8* getBuffer(tStatus2&) override { return bytes; }
    u32 getBufferSize(tStatus2&) const override { return sizeof(bytes); }
    // Says yes to any size but leaves a warning, which must not reach the caller's status.
    bool expect(u64, i32& status) override { return status = kSystemFaultWarning, true; }
    u64 takeInteger(u32) override { return 5; }
    void writeInteger(u64, u32, i32& status) override { status = kSystemFaultWarning; }
    u8 bytes[8] = {};
  } block;
  tSampleSupervisor supervisor;
  hosted::tTask task;
  task.add(supervisor, settingsFor(0), status);
  task.goTo(kConnected, status);
  for (const u32 code : {800U, 803U}) {
    tStatus2 outcome;
    supervisor.control(code, &block, &block, outcome);
    EXPECT_EQ(outcome.getCode(), kSuccess) << code;
  }
  EXPECT_THAT(first.calls, ElementsAre("settings", "read 01", "{ 5, 5, 5 }"));
}

TEST_F(TaskLife, TheSecondTaskGetsAnExclusiveResourceOnlyAfterTheFirstLetsGo) {
  tSampleSupervisor a, b;
  hosted::tTask holder, rival;
  holder.add(a, settingsFor(0), status);
  rival.add(b, settingsFor(0), status);
  holder.goTo(kStarted, status);
  EXPECT_EQ(goTo(rival, kReserved).getCode(), kResourceReserved);
  EXPECT_EQ(goTo(rival, kReserved).getCode(), kResourceReserved);
  // Linked is the highest state without a reservation.
  holder.goTo(kLinked, status);
  rival.goTo(kReserved, status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(TaskLife, ConfigureWhileReservedReachesTheHeldPrimitiveAndAimsTheNextReservation) {
  tSampleSupervisor supervisor;
  hosted::tTask task;
  task.add(supervisor, settingsFor(0), status);
  task.goTo(kReserved, status);
  // The new settings name the second primitive but are applied to the first, which is held. They
  // change the target just for the next reservation, and the release in between must still return
  // the first.
  supervisor.configure(settingsFor(1), status);
  tStatus2 foreign;
  supervisor.configure(tEEPROMSettings(), foreign);
  EXPECT_THAT(foreign, FailsAt(kBadCast, "", 0));
  EXPECT_THAT(first.calls, ElementsAre("settings", "settings"));

  task.goTo(kLinked, status);
  EXPECT_FALSE(anyReserved());
  task.goTo(kReserved, status);
  EXPECT_EQ(supervisor.getPrimitive(), &second);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(TaskLife, RoutesTakeEffectBeforeTheCommit) {
  struct tLoggingRoutable : tRoutable {
    void route(u32 signal, u32, tStatus2& status) override { log->note("route " + std::to_string(signal), status); }
    // Logged as "apply": this read has to come after both routes and before the commit.
    u32 readRegister(tStatus2& status) override { return log->note("apply", status), 0; }
    tSample* log = nullptr;
  } routable;
  routable.log = &first;
  tSampleSupervisor supervisor;
  hosted::tTask task;
  task.add(supervisor, settingsFor(0), status);
  task.addRoutes(routable, {{1, 0}, {2, 0}});
  task.goTo(kCommitted, status);
  EXPECT_THAT(first.calls, ElementsAre("settings", "route 1", "route 2", "apply", "commit"));
}

TEST_F(TaskLife, ALinkerListLinksAndAttachesAllOrNothing) {
  tSampleSupervisor peer;
  hosted::tTask task;
  task.add(peer, settingsFor(0), status);
  // The peer must hold its primitive, as the linkers fetch it through getPrimitive.
  task.goTo(kReserved, status);
  tSingularLinker<tSampleSupervisor, tSample, &tSampleSupervisor::getPrimitive, &tSample::setPeer> a, b;
  tLinkerList list;
  list.append(a, status);
  list.append(b, status);
  a.setPeerID(0);
  a.setOwnPrimitive(&second);

  // Linker b has no peer ID yet and fails, so the link that a had made is dropped again.
  list.link(task, status);
  EXPECT_EQ(status.getCode(), kBadCast);
  EXPECT_EQ(a.getPeer(), nullptr);
  EXPECT_THAT(second.calls, IsEmpty());

  releaseStatus2(status);
  b.setPeerID(0);
  list.link(task, status);
  // Linker b is linked now but has no primitive of its own, so its attach fails and a's is taken
  // back.
  list.attach(status);
  EXPECT_THAT(status, FailsAt(kBadPointer, "tSingularLinker", 95));
  EXPECT_THAT(second.calls, ElementsAre("peer", "no peer"));

  releaseStatus2(status);
  // An error from b does not end the detach: a still tells its primitive that the peer is gone.
  list.detach(status);
  EXPECT_THAT(status, FailsAt(kBadPointer, "tSingularLinker", 114));
  EXPECT_THAT(second.calls, ElementsAre("peer", "no peer", "no peer"));
}

}  // namespace
}  // namespace nQelVarnel100
