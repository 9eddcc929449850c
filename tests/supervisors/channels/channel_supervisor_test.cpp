#include "model/modules/scanning/brisa_front_end.h"
#include "platform/hosted/acquisition/recording_scheduler_action.h"
#include "regmaps/modules/gorsk/gorsk_set.h"
#include "regmaps/modules/scanned/brisa_set.h"
#include "supervisors/channels/scanning_channel_supervisors.h"
#include "tests/support/scanning_rig.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kName[] =
    "tChannelInterfaceSupervisor<nQelPellam100::tBrisaChannelInterfacePrimitive,"
    "nQelVarnel100::tBrisaChannelInterfaceSettings>";
constexpr u32 kPeer = 7;

/// A base, so that it outlives the fixture's pools.
struct tStrategies {
  tMaskedReservationStrategy byChannel;
};

class ChannelSupervisor : protected tStrategies, public tSupervisorFixture {
 protected:
  ChannelSupervisor() {
    publish<tBrisaChannelInterfacePrimitive>("Channels", rig.channels.get());
    settings.common.identifier = identifier("Channels");
    settings.data.entries = sequenceOf({scanEntry(9), scanEntry(4)});
    settings.data.wordListA = settings.data.wordListB = sequenceOf<u32>({1, 2, 3});
  }

  tScanningRig<tBrisaModuleRegMaps, tBrisaChannelInterfacePrimitive> rig{model::kBrisaModule};
  tBrisaChannelInterfaceSettings settings;
  hosted::tRecordingSchedulerActionSupervisor peer;
};

TEST_F(ChannelSupervisor, RunsTheChannelsOfOneTaskWithItsLatestSettings) {
  hosted::tTask task;
  auto& supervisor = add(task, kName, settings);
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  EXPECT_THAT(rig.frontEnd().channels(), ElementsAre(9, 4));

  hosted::tTask rival;
  add(rival, kName, settings);
  EXPECT_EQ(goTo(rival, kReserved).getCode(), kResourceReserved);

  tStatus2 status;
  task.unwind(status);
  EXPECT_FALSE(rig.frontEnd().isRunning());
  settings.data.entries.removeLast();
  supervisor.configure(settings, status);
  task.goTo(kStarted, status);
  EXPECT_THAT(rig.frontEnd().channels(), ElementsAre(9));

  supervisor.configure(tCorvoChannelInterfaceSettings(), status);
  EXPECT_EQ(status.getCode(), kBadCast);
}

TEST_F(ChannelSupervisor, GivesBackAPrimitiveThatRefusesTheSettings) {
  settings.data.wordListA.clear();
  hosted::tTask task;
  add(task, kName, settings);
  EXPECT_EQ(goTo(task, kReserved).getCode(), kBadCount);
  EXPECT_FALSE(anyReserved());
}

TEST_F(ChannelSupervisor, LinksTheSchedulerActionOnlyInModesOneAndTwo) {
  for (const i32 mode : {0, 1, 2, 3}) {
    for (const u32 peerID : {kPeer, kNoRuntimePrimitiveID}) {
      settings.common.timingLinkMode = mode;
      settings.common.timingPeerID = peerID;
      const size_t before = peer.action().calls().size();
      hosted::tTask task;
      task.addPeer(kPeer, peer);
      add(task, kName, settings);
      EXPECT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
      EXPECT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
      const bool linked = peerID == kPeer && (mode == 1 || mode == 2);
      EXPECT_EQ(peer.action().calls().size() - before, linked ? 2u : 0u) << "mode " << mode;
    }
  }
}

TEST_F(ChannelSupervisor, DisconnectDropsTheSchedulerActionWhateverTheModeIsThen) {
  settings.common.timingLinkMode = 1;
  settings.common.timingPeerID = kPeer;
  hosted::tTask task;
  task.addPeer(kPeer, peer);
  auto& supervisor = add(task, kName, settings);
  ASSERT_EQ(goTo(task, kConnected).getCode(), kSuccess);

  tStatus2 status;
  settings.common.timingLinkMode = 0;
  supervisor.configure(settings, status);
  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  const size_t before = peer.action().calls().size();
  EXPECT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  EXPECT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
  EXPECT_EQ(peer.action().calls().size(), before);
}

TEST_F(ChannelSupervisor, ConnectsAgainAfterADisconnectWithoutANewReservation) {
  settings.common.timingLinkMode = 1;
  settings.common.timingPeerID = kPeer;
  hosted::tTask task;
  task.addPeer(kPeer, peer);
  add(task, kName, settings);
  ASSERT_EQ(goTo(task, kConnected).getCode(), kSuccess);
  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  EXPECT_EQ(goTo(task, kConnected).getCode(), kSuccess);
}

TEST_F(ChannelSupervisor, AnswersItsFamilysCodesOnceReserved) {
  rig.board.get<model::tBrisaFrontEnd>().groups = {{{1}, {2}, {3}, {4}}};
  hosted::tTask task;
  auto& supervisor = add(task, kName, settings);
  EXPECT_THAT(control(supervisor, 800, {}, 4).status, FailsAt(kBadPointer, "tAutoController", 30));

  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  EXPECT_EQ(control(supervisor, 800, {}, 4).out, packed(0x20001));
  EXPECT_EQ(control(supervisor, 801, {}, 4).out, packed(0x40003));
  EXPECT_THAT(control(supervisor, 801).status, FailsAt(kBadPointer, "tParameterBlockValidateHelper", 30));
  EXPECT_THAT(control(supervisor, 804).status, FailsAt(kNotSupported, "tChannelInterfaceSupervisor", 217));
}

TEST_F(ChannelSupervisor, InterruptWakesAWaitingCommand) {
  hosted::tTask task;
  add(task, kName, settings);
  rig.frontEnd().interrupts.withheld = ~0u;
  rig.board.observe([&](const model::tAccess& access) {
    tStatus2 status;
    if (access.offset == rig.kModule + 0x220) task.interrupt(status);
  });
  EXPECT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  rig.board.observe({});
}

using GorskChannelSupervisor = tSupervisorFixture;

TEST_F(GorskChannelSupervisor, SetsAndResetsTheFrontEnd) {
  tScanningRig<tGorskModuleRegMaps, tGorskChannelInterfacePrimitive> rig(model::kGorskModule);
  publish<tGorskChannelInterfacePrimitive>("Channels", rig.channels.get());
  tGorskChannelInterfaceSettings settings;
  settings.common.identifier = identifier("Channels");
  settings.data.gorskEntries.resize(2);
  hosted::tTask task;
  auto& supervisor = add(task,
                         "tChannelInterfaceSupervisor<nQelPellam100::tGorskChannelInterfacePrimitive,"
                         "nQelVarnel100::tGorskChannelInterfaceSettings>",
                         settings);
  ASSERT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  rig.takeWrites();

  EXPECT_EQ(control(supervisor, 803, packed(1u, u8{2}, u8{3})).status.getCode(), kSuccess);
  EXPECT_EQ(control(supervisor, 803, packed(0u, u8{2})).status.getCode(), kBadState);
  EXPECT_EQ(control(supervisor, 804).status.getCode(), kSuccess);
  EXPECT_THAT(rig.takeWrites(), ElementsAre(W32(0x844, 0x3200), W32(0x220, 8), W32(0x228, 8)));
}

TEST_F(GorskChannelSupervisor, TheTEDSSupervisorRefusesAChannelListThatFailedAtInitialize) {
  constexpr char kTEDS[] =
      "nQelVarnel100::tChannelInterfaceSupervisor<nQelPellam100::tGorskChannelInterfacePrimitive,"
      "nQelVarnel100::tTEDSSettings>";
  tTEDSSettings settings;
  settings.identifier = identifier("Channels");
  settings.numbers.reserve(SIZE_MAX);
  hosted::tTask task;
  tStatus2 status;
  EXPECT_EQ(task.add(kTEDS, settings, status), nullptr);
  EXPECT_THAT(status, FailsAt(kMemoryFull, "", 0));
}

TEST_F(GorskChannelSupervisor, TheOutputsByChannelReportAListThatCouldNotBeCopiedBeforeTheyReserve) {
  const tFalunChannelConfigSettings falunAtFirst;
  tFalunChannelConfigSettings falun;
  falun.data.entries.resize(2);
  const tPXIe_8676AOChannelConfigSettings pxieAtFirst;
  tPXIe_8676AOChannelConfigSettings pxie;
  pxie.data.entries.resize(2);
  const struct {
    const char* name;
    const nQelRokkel100::iPrimitiveSettings& atFirst;
    const nQelRokkel100::iPrimitiveSettings& grown;
  } cases[] = {
      {"tFalunChannelInterfaceSupervisor", falunAtFirst, falun},
      {"tPXIe_8676AOChannelInterfaceSupervisor", pxieAtFirst, pxie},
  };
  for (const auto& row : cases) {
    hosted::tTask task;
    auto& supervisor = add(task, row.name, row.atFirst);
    tStatus2 status;
    hosted::failAllocation(1);
    supervisor.configure(row.grown, status);
    EXPECT_TRUE(hosted::stopFailingAllocations()) << row.name;
    EXPECT_THAT(status, FailsAt(kMemoryFull, "", 0)) << row.name;
  }
}

/// A family with everything that the scanning ones leave out: fewer actions, a channel mask and companions.
struct tFewActions : tChannelPolicy {
  static constexpr u32 kActions = kCommitArmDisarm;
};

struct tComposite : tChannelSupervisor<tBrisaChannelInterfacePrimitive, tBrisaChannelInterfaceSettings, tFewActions> {
  tComposite() : tChannelSupervisor({"tComposite", 1}) {}

  void onConfigure(tStatus2& status) override {
    tChannelSupervisor::onConfigure(status);
    narrowToChannels(1 << settings().data.entries[0].channel, status);
  }
  void reserveCompanions(tStatus2& status) override { companions.note("reserve", status); }
  void releaseCompanions(tStatus2& status) override { companions.note("release", status); }

  tRecordingSteps companions;
};

TEST_F(ChannelSupervisor, AnUnsupportedActionIsAppliedAndThenRefused) {
  tComposite supervisor;
  hosted::tTask task;
  tStatus2 status;
  task.add(supervisor, settings, status);
  ASSERT_EQ(goTo(task, kArmed).getCode(), kSuccess);
  EXPECT_THAT(control(supervisor, 3).status, FailsAt(kNotSupported, "tComposite", 1));
  EXPECT_FALSE(rig.frontEnd().isRunning());
}

TEST_F(ChannelSupervisor, TasksShareAPrimitiveByChannelAndTakeCompanionsWithIt) {
  publishPool<tMaskedStrategyPool<tBrisaChannelInterfacePrimitive>>("Shared", 0, rig.channels.get(), byChannel);
  settings.common.identifier = identifier("Shared");
  const auto reserve = [&](hosted::tTask& task, tComposite& supervisor, u8 channel) {
    settings.data.entries[0].channel = channel;
    tStatus2 status;
    task.add(supervisor, settings, status);
    task.goTo(kReserved, status);
    return status.getCode();
  };

  tComposite first, clashing, failing, second;
  failing.companions.failing = "reserve";
  {
    hosted::tTask tasks[4];
    EXPECT_EQ(reserve(tasks[0], first, 1), kSuccess);
    EXPECT_EQ(reserve(tasks[1], clashing, 1), kResourceReserved);
    EXPECT_EQ(reserve(tasks[2], failing, 2), kFirmwareFault);
    EXPECT_EQ(reserve(tasks[3], second, 2), kSuccess);
  }
  EXPECT_THAT(first.companions.calls, ElementsAre("reserve", "release"));
  EXPECT_THAT(clashing.companions.calls, IsEmpty());
  EXPECT_THAT(failing.companions.calls, ElementsAre("reserve"));
}

}  // namespace
}  // namespace nQelVarnel100
