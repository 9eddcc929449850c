#include "supervisors/output/dac_supervisor.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;

/// Notes its steps in a log that the task's DACs share, as "uncommit 2", and fails the one that it is told to (its
/// settings as "settings 2").
struct tNotedDAC final : tImplements<tNotedDAC, iDACPrimitive> {
  tNotedDAC(std::vector<std::string>& log, u32 number) : log(log), number(number) {}

  void commit(tStatus2& status) override { note("commit", status); }
  void arm(tStatus2& status) override { note("arm", status); }
  void start(tStatus2& status) override { note("start", status); }
  void stop(tStatus2& status) override { note("stop", status); }
  void disarm(tStatus2& status) override { note("disarm", status); }
  void uncommit(tStatus2& status) override { note("uncommit", status); }
  void setSettings(const tDACChannelSettings&, tStatus2& status) override {
    if (failing == "settings " + std::to_string(number)) setTStatus2(status, kFirmwareFault);
  }
  bool writeSample(i16, tStatus2&) override { return true; }
  void setSwitch(bool on, tStatus2& status) override { note(on ? "switch on" : "switch off", status); }

  void note(const std::string& step, tStatus2& status) {
    if (status.isFatal()) return;
    const std::string call = step + " " + std::to_string(number);
    if (call == failing) setTStatus2(status, kFirmwareFault);
    log.push_back(call);
  }

  std::vector<std::string>& log;
  const u32 number;
  std::string failing;
};

class DACSupervisor : public tSupervisorFixture {
 protected:
  DACSupervisor() {
    for (u32 number = 0; number < 3; ++number) {
      publish<iDACPrimitive>("AO_DAC", &dacs[number], static_cast<i32>(number));
      tStatus2 status;
      settings.channels.append({.identifier = identifier("AO_DAC", static_cast<i32>(number))}, status, tOrigin::here());
    }
  }

  std::vector<std::string> log;
  tNotedDAC dacs[3] = {{log, 0}, {log, 1}, {log, 2}};
  tAORefactorDACSettings settings;
};

TEST_F(DACSupervisor, AnUncommitGoesOnPastAChannelThatFails) {
  hosted::tTask task;
  auto& supervisor = add(task, "tAO_DACSupervisor", settings);
  ASSERT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  log.clear();

  dacs[1].failing = "uncommit 1";
  EXPECT_EQ(control(supervisor, kActionUncommit).status.getCode(), kFirmwareFault);
  EXPECT_THAT(log, ElementsAre("uncommit 0", "uncommit 1", "uncommit 2"));
  dacs[1].failing.clear();
  EXPECT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
}

TEST_F(DACSupervisor, AReserveThatADACRefusesHoldsNoChannel) {
  dacs[2].failing = "settings 2";
  hosted::tTask task;
  auto& supervisor = add(task, "tAO_DACSupervisor", settings);
  ASSERT_EQ(goTo(task, kLinked).getCode(), kSuccess);
  // Straight to the supervisor, as the task would give back what it holds.
  tStatus2 status;
  supervisor.reserve(status);
  EXPECT_EQ(status.getCode(), kFirmwareFault);
  EXPECT_FALSE(anyReserved());
}

TEST_F(DACSupervisor, AfterUnreserveTheNextRunMayTakeOtherChannels) {
  hosted::tTask task;
  auto& supervisor = add(task, "tAO_DACSupervisor", settings);
  auto* const dacSupervisor = objectCast<iAO_DACSupervisor>(&supervisor);
  ASSERT_NE(dacSupervisor, nullptr);
  ASSERT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  ASSERT_EQ(goTo(task, kLinked).getCode(), kSuccess);
  EXPECT_EQ(dacSupervisor->getStreamPrimitive(), nullptr);

  tStatus2 status;
  tAORefactorDACSettings two;
  for (const i32 number : {0, 1}) {
    two.channels.append({.identifier = identifier("AO_DAC", number)}, status, tOrigin::here());
  }
  supervisor.configure(two, status);
  EXPECT_EQ(status.getCode(), kSuccess);
  log.clear();
  ASSERT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  EXPECT_THAT(log, ElementsAre("commit 0", "commit 1"));
  ASSERT_NE(dacSupervisor->getStreamPrimitive(), nullptr);
  EXPECT_EQ(dacSupervisor->getStreamPrimitive()->size(), 2U);
  EXPECT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
}

TEST_F(DACSupervisor, TheSwitchCodesReachOnlyTheFirstChannel) {
  hosted::tTask task;
  auto& supervisor = add(task, "tAO_DACSupervisor", settings);
  ASSERT_EQ(goTo(task, kConnected).getCode(), kSuccess);
  log.clear();
  EXPECT_EQ(control(supervisor, 257).status.getCode(), kSuccess);
  EXPECT_EQ(control(supervisor, 258).status.getCode(), kSuccess);
  EXPECT_THAT(log, ElementsAre("switch on 0", "switch off 0"));
}

TEST_F(DACSupervisor, ACommitOrAStartReachesAllChannelsOrNoneAndAStopEndsAtItsFailure) {
  const struct {
    hosted::tTaskState from;
    u32 code;
    std::string failing;
    std::vector<std::string> log;
  } cases[] = {
      {kConnected, kActionCommit, "commit 1", {"commit 0", "commit 1", "uncommit 0"}},
      {kCommitted, kActionStart, "start 1", {"start 0", "start 1", "stop 0"}},
      {kStarted, kActionStop, "stop 1", {"stop 0", "stop 1"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.failing);
    hosted::tTask task;
    auto& supervisor = add(task, "tAO_DACSupervisor", settings);
    ASSERT_EQ(goTo(task, row.from).getCode(), kSuccess);
    log.clear();
    dacs[1].failing = row.failing;
    EXPECT_EQ(control(supervisor, row.code).status.getCode(), kFirmwareFault);
    EXPECT_EQ(log, row.log);
    dacs[1].failing.clear();
    EXPECT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
  }
}

}  // namespace
}  // namespace nQelVarnel100
