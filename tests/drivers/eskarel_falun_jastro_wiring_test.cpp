#include "host/dynamic_signal_task.h"
#include "host/jastro_task.h"
#include "host/task_steps.h"
#include "model/modules/resampling/frequency_measurer.h"
#include "model/modules/resampling/shared_blocks.h"
#include "platform/hosted/routing/routing.h"
#include "primitives/routing/register_routables.h"
#include "supervisors/calibration/tcxo_supervisor.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// Which of its DSP synchronizers a Falun or Jastro channel primitive programs: Falun has two at 0x280 and 0x2C0,
// Jastro four, from 0x280 on every 0x40 bytes. A record that names one past the last is refused before any write.
namespace host {
namespace {

using enum hosted::tTaskState;
using testing::IsEmpty;

constexpr i32 kBadSelector = -50003;
constexpr u32 kFirstSynchronizer = 0x20280;
constexpr u32 kSynchronizerSize = 0x40;

struct tFamily {
  const char* model;
  u32 synchronizers;
  /// A channel task of the family, with a record for synchronizer `index`.
  std::function<iPrimitiveSupervisor*(tPluggedModule&, tTask&, u32 index, tStatus2&)> add;
};

class tCommitter : public tDeviceFixture {
 public:
  explicit tCommitter(const char* model) : tDeviceFixture(model) { EXPECT_EQ(open(), kSuccess); }
  void TestBody() override {}

  using tDeviceFixture::board;
  using tDeviceFixture::module;
};

class DspSynchronizers : public testing::TestWithParam<tFamily> {};

TEST_P(DspSynchronizers, EachRecordReachesTheSynchronizerThatItNames) {
  const tFamily& family = GetParam();
  tCommitter device(family.model);
  for (u32 index = 0; index <= family.synchronizers; ++index) {
    SCOPED_TRACE(index);
    tTask task;
    tStatus2 status;
    family.add(device.module, task, index, status);
    device.board.clearRecord();
    task.goTo(kCommitted, status);
    const bool exists = index < family.synchronizers;
    EXPECT_EQ(status.getCode(), exists ? 0 : kBadSelector);
    for (u32 other = 0; other < family.synchronizers; ++other) {
      const model::tAccesses writes =
          device.board.writes({kFirstSynchronizer + kSynchronizerSize * other, kSynchronizerSize});
      if (other == index && exists) {
        EXPECT_FALSE(writes.empty()) << other;
      } else {
        EXPECT_THAT(writes, IsEmpty()) << other;
      }
    }
  }
}

iPrimitiveSupervisor* addFalunOutput(tPluggedModule& module, tTask& task, u32 index, tStatus2& status) {
  tFalunChannelConfigSettings settings = outputChannelFalun(module, 0);
  settings.data.channelRecords[0] = synchronizerRecord(index, {0});
  return addSupervisor(task, settings, status);
}

iPrimitiveSupervisor* addJastroInput(tPluggedModule& module, tTask& task, u32 index, tStatus2& status) {
  return addJastroChannels(task, jastroChannels(module, {0}, index), status);
}

INSTANTIATE_TEST_SUITE_P(, DspSynchronizers,
                         testing::Values(tFamily{"8671", 2, addFalunOutput}, tFamily{"8673", 4, addJastroInput}),
                         [](const auto& info) { return std::string(info.param.model); });

// Each channel-error register of a family latches one kind of error; Jastro's first and fourth the same. A query for a
// kind reads only its own registers.
struct tErrorKinds {
  const char* model;
  std::vector<u32> kinds;  // register by register
  std::function<iPrimitiveSupervisor*(tPluggedModule&, tTask&, u32 index, tStatus2&)> add;
};

class ChannelErrorKinds : public testing::TestWithParam<tErrorKinds> {};

TEST_P(ChannelErrorKinds, EachRegisterAnswersForItsOwnKind) {
  constexpr u32 kGetChannelErrors = 805;
  const tErrorKinds& family = GetParam();
  tCommitter device(family.model);
  tTask task;
  tStatus2 status;
  iPrimitiveSupervisor* const channels = family.add(device.module, task, 0, status);
  task.goTo(kCommitted, status);
  ASSERT_EQ(status.getCode(), 0);
  auto& flags = device.board.get<model::tChannelErrors>().flags;
  for (size_t latched = 0; latched < family.kinds.size(); ++latched) {
    for (const u32 kind : family.kinds) {
      SCOPED_TRACE(testing::Message() << "register " << latched << ", kind " << kind);
      flags = {};
      flags[latched] = 1;  // channel 0, the task's
      const tControlReply reply = sendControl(*channels, kGetChannelErrors, packed(kind), 4);
      EXPECT_EQ(reply.status.getCode(), 0);
      EXPECT_EQ(reply.out, packed(u32{kind == family.kinds[latched] ? 1u : 0u}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, ChannelErrorKinds,
                         testing::Values(tErrorKinds{"8671", {10728, 12475, 12420}, addFalunOutput},
                                         tErrorKinds{"8673", {0x2174, 0x2A09, 0x29E6, 0x2174}, addJastroInput}),
                         [](const auto& info) { return std::string(info.param.model); });

// Jastro's routables 1 and 2 are its engines': routes on the second hold back the task that has the second engine.
TEST(JastroEngineRoutables, EachRoutesTheEngineOfItsNumber) {
  constexpr u32 kStartSignal = 8;
  constexpr u32 kSyncSignal = 16;
  for (const auto& [routable, code] : {std::pair{1u, 0}, {2u, -201347}}) {
    SCOPED_TRACE(routable);
    tCommitter jastro("8673");
    tStatus2 status;
    const auto addInput = [&](tTask& task, u32 channel) {
      addResamplingTransfer(task, 1, status);
      addResamplingTiming(jastro.module, task, resamplingTiming({channel}), status);
      addJastroChannels(task, jastroChannels(jastro.module, {channel}, channel), status);
    };
    tTask first;
    addInput(first, 0);
    first.goTo(kReserved, status);
    tTask second;
    addInput(second, 3);
    second.addRoutes(*hosted::findRoutable(jastro.module.guid, routable, status),
                     {{kSyncSignal, 4}, {kStartSignal, 5}});
    ASSERT_EQ(status.getCode(), 0);
    second.goTo(kArmed, status);
    if (code == 0) {
      EXPECT_EQ(status.getCode(), 0);
    } else {
      EXPECT_THAT(status, FailsAt(code, "tResamplingVibrexTimingEnginePrimitive", 102));
    }
  }
}

// "TimebaseCal" is the TCXO over each module's own frequency measurer.
TEST(FamilyTimebase, MeasuresTheModulesOwnCounter) {
  constexpr u32 kMeasureTCXO = 0x101;
  for (const char* model : {"8671", "8673"}) {
    SCOPED_TRACE(model);
    tCommitter device(model);
    device.board.get<model::tFrequencyMeasurer>().count = 0x123456;
    tStatus2 status;
    tResamplingVibrex_TCXOSettings settings;
    settings.identifier = device.module.identifier("TimebaseCal");
    tTask task;
    iPrimitiveSupervisor* const tcxo =
        addSupervisor(task, "tResamplingVibrex_TCXOSupervisor", "tResamplingVibrex_TCXOSettings", settings, status);
    task.goTo(kStarted, status);
    std::vector<u8> reply(4);
    tDelegatingControlParameterBlock out(reply.data(), 4);
    tcxo->control(kMeasureTCXO, nullptr, &out, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(reply, packed(u32{0x123456}));
  }
}

// Eskarel's trigger lines (routable 6) keep the router off the line registers, 0xA4 and 0xCE while the filter is on,
// which it is only while the routing node is built.
TEST(EskarelTriggerLines, AreFilteredOnlyWhileTheFilterIsOn) {
  struct tRow {
    u32 field;  // the register's index, field 1 or 2
    u32 value;
    tAccessMatcher write;  // in the trigger block at 0x20000
    bool claimed;
  };
  const tRow rows[] = {{0x1000001A, 1, W16(0xA4, 2), true},
                       {0x0800003B, 0, W8(0xCE, 2), true},
                       {0x08000029, 1, W8(0xBA, 1), true},
                       {0x0800003C, 1, W8(0xCF, 1), false}};
  for (const bool filtered : {false, true}) {
    tCommitter eskarel("8529");
    tStatus2 status;
    auto* const lines = static_cast<tEskarelTriggersRoutable*>(hosted::findRoutable(eskarel.module.guid, 6, status));
    ASSERT_NE(lines, nullptr);
    if (filtered) lines->enableTerminalFilter();
    for (const tRow& row : rows) {
      SCOPED_TRACE(testing::Message() << filtered << " " << std::hex << row.field);
      eskarel.board.clearRecord();
      lines->route(row.field, row.value, status);
      EXPECT_EQ(status.getCode(), 0);
      if (filtered && row.claimed) {
        EXPECT_THAT(eskarel.board.writes({0x20000, 0x200}), IsEmpty());
      } else {
        EXPECT_THAT(eskarel.board.writes({0x20000, 0x200}), testing::ElementsAre(row.write));
      }
    }
  }
}

}  // namespace
}  // namespace host
