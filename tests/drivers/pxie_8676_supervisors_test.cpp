/*
 * Runs supervisors in tasks on a modelled board and checks what they reserve, which settings and
 * control codes they take, and which code a refusal gives. A test fills a settings record, adds
 * the supervisor to a task and moves the task up with goTo, since the resources are taken at
 * kReserved. It then looks at the reservations from outside, or calls configure, reserve and
 * control on the supervisor itself. The fixture's status gathers the result of the setup, while
 * direct calls that should be refused are given a local one.
 */
#include <qel/krx9/resource_names.h>

#include "frame/device_codes.h"
#include "host/resampling_task.h"
#include "settings/task_settings.h"
#include "supervisors/calibration/tcxo_supervisor.h"
#include "supervisors/timing/resampling_engine_supervisors.h"
#include "tests/drivers/dynamic_signal_fixture.h"

// The TEDS and TCXO supervisors over what the drivers of the 8676's FPGA publish: one communicator, two TEDS channels
// and the TCXO.
namespace host {
namespace {

using testing::IsEmpty;

constexpr u32 kReadTEDSROM = 412;
constexpr u32 kMeasureTCXO = 0x101;

class Supervisors8676 : public testing::WithParamInterface<const char*>, public tDynamicSignalFixture {
 protected:
  // gtest's ASSERT macros cannot be used in a constructor, so a failed open is recorded and the
  // test body still runs.
  Supervisors8676() : tDynamicSignalFixture(GetParam()) { EXPECT_EQ(open(), kSuccess); }

  tTEDSSettings teds(u32 mode, std::vector<u32> channels) {
    tTEDSSettings settings;
    settings.identifier = module.identifier("TEDSCommunicator");
    settings.mode = mode;
    settings.numbers.assign(channels);
    return settings;
  }
  iPrimitiveSupervisor* addTEDS(tTask& task, const tTEDSSettings& settings) {
    return addSupervisor(task, "tResamplingVibrex_TEDSSupervisor", "tTEDSSettings", settings, status);
  }
  tResamplingVibrex_TCXOSettings tcxo() {
    tResamplingVibrex_TCXOSettings settings;
    settings.identifier = module.identifier("TimebaseCal");
    return settings;
  }

  /// Which of the communicator and the two channels another task would now be refused.
  std::vector<bool> held() {
    // An answer other than kResourceReserved, an error included, counts as free, so false does not
    // prove that the resource exists.
    return {reservation("TEDSCommunicator") == kResourceReserved, reservation("TEDSChannel", 0) == kResourceReserved,
            reservation("TEDSChannel", 1) == kResourceReserved};
  }
};

TEST_P(Supervisors8676, TheTEDSModeSaysWhetherTheCommunicatorIsReservedWithTheChannels) {
  struct tRow {
    u32 mode;
    std::vector<u32> channels;
    i32 answer;
    std::vector<bool> held;  // communicator, channel 0, channel 1
  };
  // Mode 0 leaves the communicator free, while 1 and 7 both take it. In the last row channel 0
  // exists and channel 2 does not: the reserve fails as a whole, and channel 0 must be free again.
  const tRow rows[] = {
      {0, {0, 1}, kSuccess, {false, true, true}},
      {1, {}, kSuccess, {true, false, false}},
      {7, {1}, kSuccess, {true, false, true}},
      {1, {0, 2}, kResourceNotFound, {false, false, false}},  // this module has two
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << row.mode << ", " << row.channels.size() << " channels");
    // The task lives for one row, and its end must give the resources back: the second row expects
    // both channels free right after the first row took them.
    tTask task;
    addTEDS(task, teds(row.mode, row.channels));
    EXPECT_EQ(goTo(task, kReserved).getCode(), row.answer);
    EXPECT_EQ(held(), row.held);
  }
}

TEST_P(Supervisors8676, ASecondConfigurationReplacesTheChannelList) {
  tTask task;
  iPrimitiveSupervisor* const supervisor = addTEDS(task, teds(0, {0}));
  // Channel 1 alone is held afterwards; a list that was appended to would hold channel 0 as well.
  supervisor->configure(teds(0, {1}), status);
  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  EXPECT_EQ(held(), (std::vector<bool>{false, false, true}));

  tStatus2 own;
  supervisor->configure(tcxo(), own);
  EXPECT_EQ(own.getCode(), kBadCast);
}

// A reserve that the framework sends again, after new settings, gives back what the old ones took.
TEST_P(Supervisors8676, AReserveAgainGivesBackWhatTheLastOneTook) {
  tTask task;
  iPrimitiveSupervisor* const supervisor = addTEDS(task, teds(1, {0}));
  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  supervisor->configure(teds(0, {1}), status);
  // The supervisor is called directly, because the task already stands at kReserved. The first
  // reserve took the communicator and channel 0; after this one, with mode 0 and channel 1, just
  // channel 1 may be held.
  supervisor->reserve(status);
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_EQ(held(), (std::vector<bool>{false, false, true}));
  ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
  EXPECT_EQ(held(), (std::vector<bool>{false, false, false}));
}

TEST_P(Supervisors8676, TEDSCodesNeedTheCommunicatorAndNoActionIsOffered) {
  tTask mute, task;
  // The two tasks can be reserved side by side because they name different channels and just one
  // of them, in mode 1, takes the communicator.
  iPrimitiveSupervisor* const channelsOnly = addTEDS(mute, teds(0, {0}));
  iPrimitiveSupervisor* const supervisor = addTEDS(task, teds(1, {1}));
  ASSERT_EQ(goTo(mute, kReserved).getCode(), kSuccess);
  ASSERT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  board.clearRecord();

  tStatus2 own;
  // The parameter block is given a pointer into channel, so the bytes need a named object that
  // outlives the control call.
  tBytes channel = packed(u32{0});
  tDelegatingControlParameterBlock in(channel.data(), 4);
  channelsOnly->control(kReadTEDSROM, &in, nullptr, own);
  EXPECT_THAT(own, FailsAt(kBadPointer, "tAutoController", 30));
  EXPECT_EQ(ask(supervisor, kReadTEDSROM, packed(u32{1}), 8), kTEDSNotDetected);
  // The supervisor offers no action of its own to a task.
  board.clearRecord();
  for (const u32 code : {kActionUncommit, kActionCommit, 999u}) {
    tStatus2 refused;
    supervisor->control(code, nullptr, nullptr, refused);
    EXPECT_THAT(refused, FailsIn(kNotSupported, "tResamplingVibrex_TEDSSupervisor")) << code;
  }
  EXPECT_THAT(board.writes(), IsEmpty());
}

TEST_P(Supervisors8676, TheTCXOServesOneCodeAndItsOwnSettings) {
  tTask task;
  iPrimitiveSupervisor* const supervisor =
      addSupervisor(task, "tResamplingVibrex_TCXOSupervisor", "tResamplingVibrex_TCXOSettings", tcxo(), status);
  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  board.clearRecord();
  // 0x100 and 0x102 sit on either side of the one served code. The empty record after the loop
  // shows that the refusal comes before a register is touched.
  for (const u32 code : {kMeasureTCXO - 1, kMeasureTCXO + 1, 0u}) {
    EXPECT_EQ(ask(supervisor, code, {}, 4), kNotSupported) << code;
  }
  EXPECT_THAT(board.accesses(), IsEmpty());

  tStatus2 own;
  supervisor->configure(teds(1, {}), own);
  EXPECT_EQ(own.getCode(), kBadCast);
  EXPECT_EQ(ask(supervisor, kMeasureTCXO, {}, 4), kSuccess) << "the old settings stay";
}

// The engine's supervisor holds the task's transfer and window by name, and refuses every other name and kind.
TEST_P(Supervisors8676, TheConciergeKnowsTwoNames) {
  tTask task;
  iPrimitiveSupervisor* const engine =
      addResamplingTiming(module, task, resamplingTiming({0}), status, "tMorvikVibrexTimingEngineSupervisor");
  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  iConciergeSupervisor& concierge = *objectCast<iConciergeSupervisor>(engine);
  const tGeneralIdentifier transfer = module.identifier(nPimbrelResourceNames::kKernelTransferResourceName);
  const tGeneralIdentifier window = module.identifier(nResourceNames::kSubsystemWithStreamCircuitMappedIO);
  const tGeneralIdentifier other = module.identifier("TimebaseCal");
  const tNumberIdentifier number;
  const auto reserve = [&](const iResourceIdentifier& identifier, tStatus2& own) {
    concierge.reserveResource(identifier, own);
  };
  const auto get = [&](const iResourceIdentifier& identifier, tStatus2& own) {
    concierge.getResource(identifier, own);
  };
  const auto release = [&](const iResourceIdentifier& identifier, tStatus2& own) {
    concierge.releaseResource(identifier, own);
  };
  struct tRow {
    const char* what;
    std::function<void(const iResourceIdentifier&, tStatus2&)> operation;
    // A reference, because the identifiers are of two types behind one interface; the locals it
    // names must outlive the table.
    const iResourceIdentifier& identifier;
    i32 code;
  };
  // The rows run in order on one supervisor, and the last four build on each other: the transfer
  // is reserved, fetched and released, and a second release finds nothing held. The window is not
  // reserved here, so getting or releasing it gives kResourceNotReserved even though the task
  // itself is at kReserved. An unknown name is told apart from that: get answers kBadSelector
  // where the other two answer kBadState.
  const tRow rows[] = {
      {"reserve another name", reserve, other, kBadState},
      {"get another name", get, other, kBadSelector},
      {"release another name", release, other, kBadState},
      {"reserve a number", reserve, number, kBadCast},
      {"get a number", get, number, kBadCast},
      {"release a number", release, number, kBadCast},
      {"get the window unheld", get, window, kResourceNotReserved},
      {"release the window unheld", release, window, kResourceNotReserved},
      {"reserve the transfer", reserve, transfer, kSuccess},
      {"get the transfer", get, transfer, kSuccess},
      {"release the transfer", release, transfer, kSuccess},
      {"release the transfer again", release, transfer, kResourceNotReserved},
  };
  for (const tRow& row : rows) {
    tStatus2 own;
    row.operation(row.identifier, own);
    EXPECT_EQ(own.getCode(), row.code) << row.what;
  }
}

INSTANTIATE_TEST_SUITE_P(, Supervisors8676, testing::Values("8676", "0x3A71"));

}  // namespace
}  // namespace host
