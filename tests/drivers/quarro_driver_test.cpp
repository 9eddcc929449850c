#include "drivers/output/quarro_driver.h"

#include <qel/krx9/resource_names.h>

#include <atomic>
#include <vector>

#include "frame/device_codes.h"
#include "host/task_steps.h"
#include "model/accessories/port.h"
#include "model/bridge/boot_control.h"
#include "model/controller/static_outputs.h"
#include "model/recipes/output_boards.h"
#include "platform/hosted/routing/routing.h"
#include "supervisors/output/power_amp_supervisor.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

// The framework's numbers for the family's own driver codes, as it sends them.
constexpr u32 kExchangeAmplifierLines = 74;

// The framework's numbers for the supervisors' control codes, as it sends them.
constexpr u32 kControlEnableAmplifier = 257;
constexpr u32 kControlReadAmplifierStatus = 258;
constexpr u32 kControlReadAmplifierFault = 259;

using namespace nDriverControl;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr model::tWindow kOutputs = {0x204AC, 0x84};

class tQuarroFixture : public tDeviceFixture {
 protected:
  tQuarroFixture() : tDeviceFixture("8698") {}

  iPrimitiveSupervisor& addAmplifier(hosted::tTask& task, i32 channel) {
    tPowerAmpSettings settings;
    settings.identifier = module.identifier("PowerAmplifierPrim", channel);
    tStatus2 status;
    auto* supervisor = host::addSupervisor(task, "tPowerAmpSupervisor", "tPowerAmpSettings", settings, status);
    task.goTo(hosted::tTaskState::kConnected, status);
    EXPECT_EQ(status.getCode(), kSuccess);
    return *supervisor;
  }

  i32 exchange(u32 mask, u32 value) { return codeOf(kExchangeAmplifierLines, packed(mask, value), sizeof(u32)); }

  model::tAccessoryPort& inputs = board.get<model::tAccessoryPort>();
  model::tStaticOutputs& outputs = board.get<model::tStaticOutputs>();
};

using QuarroDriver = tQuarroFixture;
using QuarroDriverThreaded = tQuarroFixture;

TEST_F(QuarroDriver, OpensWithBothAmplifiersOffAndPublishesOnlyItsOwn) {
  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(board.writes(kOutputs), ElementsAre(W32(0x08, 3), W32(0x04, 3)));
  EXPECT_EQ(reservation("PowerAmplifierPrim", 2), kResourceNotFound);
  EXPECT_EQ(reservation(nResourceNames::kPLLResource), kResourceNotFound);
  EXPECT_THAT(control(kResetWithReboot), FailsAt(kNotSupported, "tQuarroDriver", 483));
  EXPECT_EQ(reservation("PowerAmplifierPrim", 0), kSuccess);
}

// From the first write of the output lines until the bridge is told to interrupt: the output block, then the change
// detection that watches each channel's fault line, armed on the timing controller's status push.
TEST_F(QuarroDriver, DrivesItsOutputsAndWatchesBothEdgesOfEachFaultLine) {
  constexpr u32 kInputs = 0x20530;
  constexpr u32 kPush = 0x22000;
  constexpr u32 kController = 0x20000;  // its triggers and board services
  board.clearRecord();
  ASSERT_EQ(open(), kSuccess);
  const model::tAccesses all = board.accesses();
  const auto first = std::ranges::find(all, model::tAccess{model::tDirection::kWrite, 32, 0x204AC + 0x08, 3});
  const auto last =
      std::find_if(first, all.end(), [](const model::tAccess& access) { return access.offset < kController; });
  EXPECT_THAT(
      model::tAccesses(first, last),
      ElementsAre(
          // Bits 5 to 0 of register 0x008 := 3, the enable lines of register 0x004 high; a posting read at 0x0.
          W32(0x204AC + 0x08, 3), W32(0x204AC + 0x04, 3), R32(0x204AC),
          // Lines 2 and 3 (channels 0 and 1) each on its rise (register 0x10) and its fall (register 0x14).
          W32(kInputs + 0x10, 0x4), W32(kInputs + 0x14, 0), W32(kInputs + 0x18, 0), W32(kInputs + 0x14, 0x4),
          W32(kInputs + 0x10, 0xC), W32(kInputs + 0x14, 0xC),
          // Status-push channel 6 copies the registers after the detection register at 1328 (0x530).
          W32(kPush + 0x4C0, 0xC0000544), W32(kPush + 0x4C4, 0x80000548), W32(kPush + 0x4C8, 0), W32(kPush + 0x004, 1),
          W32(kPush + 0x98, 2), R32(kPush + 0x98), W32(kPush + 0x98, 1),
          // Started over the trigger map, then armed.
          W16(kController + 0xA2, 0xD00A), W8(kController + 0xE8, 0x24), W8(kController + 0xF0, 0x18),
          W16(kController + 0xFC, 6), W16(kController + 0x100, 0), W16(kController + 0x102, 0x9F4),
          R32(kController + 0xDC), W32(kInputs + 0x20, 0xC0000000), W32(kInputs + 0x28, 2), W32(kInputs + 0x28, 0xA),
          W32(kInputs + 0x24, 0xA3), R32(kInputs + 0x04), W32(kInputs + 0x10, 0), W32(kInputs + 0x14, 0),
          R8(kController + 0x0C), R32(kInputs + 0x10), W32(kInputs + 0x10, 0xC), W32(kInputs + 0x14, 0xC)));
}

TEST_F(QuarroDriver, ExchangesTheLinesWithoutMaskingTheValue) {
  ASSERT_EQ(open(), kSuccess);
  inputs.setPortLine(1, true);
  board.clearRecord();
  EXPECT_EQ(exchange(0, 0xFF), kSuccess);
  EXPECT_EQ(reply, packed(0x80000002u));
  EXPECT_EQ(exchange(3, 0), kSuccess);
  EXPECT_EQ(exchange(3, 0), kSuccess);
  EXPECT_EQ(exchange(1, 3), kSuccess);

  EXPECT_EQ(codeOf(kExchangeAmplifierLines, packed(3u), sizeof(u32)), kBadState);
  EXPECT_EQ(codeOf(kExchangeAmplifierLines, packed(3u, 0u)), kBadState);
  EXPECT_EQ(codeOf(kExchangeAmplifierLines, {}, sizeof(u32)), kBadState);
  EXPECT_THAT(board.writes(kOutputs), ElementsAre(W32(0x04, 0), W32(0x04, 3)));
}

TEST_F(QuarroDriver, ExchangesNoLinesWithoutHardware) {
  EXPECT_EQ(exchange(1, 0), kDeviceNotAvailable);
  ASSERT_EQ(codeOf(kOpen), kSuccess);
  EXPECT_EQ(exchange(1, 0), kOpenValueMissing);
  EXPECT_THAT(board.accesses(), IsEmpty());
}

TEST_F(QuarroDriver, ExchangesNoLinesOnADeviceMarkedFailed) {
  ASSERT_EQ(open(), kSuccess);
  ASSERT_EQ(codeOf(kMarkFailed), kSuccess);
  board.clearRecord();
  EXPECT_EQ(exchange(1, 0), -201377);
  EXPECT_THAT(board.accesses(), IsEmpty());
}

TEST_F(QuarroDriver, ASoftResetDrivesItsLinesAgainAndARebootIsRefusedBeforeAnythingCloses) {
  ASSERT_EQ(open(), kSuccess);
  ASSERT_EQ(exchange(0x3F, 0x30), kSuccess);
  board.clearRecord();
  ASSERT_EQ(codeOf(kSoftReset), kSuccess);
  EXPECT_THAT(board.writes(kOutputs), ElementsAre(W32(0x08, 3), W32(0x04, 3)));
  EXPECT_EQ(outputs.levels, 3u);

  // The new pools hold the new channels.
  hosted::tTask task;
  iPrimitiveSupervisor& amplifier = addAmplifier(task, 1);
  board.clearRecord();
  sendControl(amplifier, kControlEnableAmplifier, packed(1u));
  EXPECT_THAT(board.writes(kOutputs), ElementsAre(W32(0x04, 1)));
  tStatus2 dropped;
  task.goTo(hosted::tTaskState::kInitialized, dropped);

  const u32 loads = board.get<model::tBootControl>().loadsFinished();
  board.clearRecord();
  EXPECT_THAT(control(kResetWithReboot), FailsAt(-50256, "tQuarroDriver", 483));
  EXPECT_EQ(board.get<model::tBootControl>().loadsFinished(), loads);
  EXPECT_THAT(board.writes(kOutputs), IsEmpty());
  EXPECT_EQ(reservation("PowerAmplifierPrim", 0), kSuccess);
  EXPECT_EQ(reservation("PowerAmplifierPrim", 1), kSuccess);
}

TEST_F(QuarroDriver, HasNoAccessoryToPublishAndNothingToRoute) {
  for (const bool opened : {false, true}) {
    if (opened) {
      ASSERT_EQ(open(), kSuccess);
    }
    board.clearRecord();
    EXPECT_EQ(codeOf(kPublishAccessory), kSuccess) << opened;
    EXPECT_EQ(codeOf(kWithdrawAccessory), kSuccess) << opened;
    EXPECT_THAT(board.accesses(), IsEmpty()) << opened;
  }
  EXPECT_EQ(reservation("PXIe_VX_CalAccessory"), -88708);
  tStatus2 status;
  for (u32 index = 0; index < 8; ++index) EXPECT_EQ(hosted::findRoutable(module.guid, index, status), nullptr);
}

TEST_F(QuarroDriver, ATaskReachesTheLinesOfItsChannel) {
  ASSERT_EQ(open(), kSuccess);
  hosted::tTask task;
  iPrimitiveSupervisor& amplifier = addAmplifier(task, 1);
  const auto ask = [&](u32 code) { return sendControl(amplifier, code, {}, sizeof(u32)).out; };
  board.clearRecord();

  for (const u32 value : {7u, 1u, 0u}) sendControl(amplifier, kControlEnableAmplifier, packed(value));
  EXPECT_EQ(sendControl(amplifier, kControlEnableAmplifier).status.getCode(), kBadPointer);
  EXPECT_EQ(sendControl(amplifier, kControlEnableAmplifier, packed(u8{1})).status.getCode(), kBadState);
  EXPECT_THAT(board.writes(kOutputs), ElementsAre(W32(0x04, 1), W32(0x04, 3)));

  inputs.setPortLine(0, true);
  EXPECT_EQ(ask(kControlReadAmplifierStatus), packed(1u));
  inputs.setPortLine(1, true);
  EXPECT_EQ(ask(kControlReadAmplifierStatus), packed(0u));

  inputs.setPortLine(model::kQuarroFirstFaultLine, true);
  hosted::settle();
  EXPECT_EQ(ask(kControlReadAmplifierFault), packed(0u));
  // A fault that lasts is reported once more after it has gone.
  inputs.setPortLine(model::kQuarroFirstFaultLine + 1, true);
  EXPECT_EQ(ask(kControlReadAmplifierFault), packed(1u));
  inputs.setPortLine(model::kQuarroFirstFaultLine + 1, false);
  EXPECT_EQ(sendControl(amplifier, kControlReadAmplifierFault).status.getCode(), kBadPointer);
  EXPECT_EQ(ask(kControlReadAmplifierFault), packed(1u));
  EXPECT_EQ(ask(kControlReadAmplifierFault), packed(0u));

  EXPECT_THAT(sendControl(amplifier, kActionCommit).status, FailsAt(kNotSupported, "tQuarroChannelPrimitive", 45));
  EXPECT_THAT(sendControl(amplifier, 260).status, FailsAt(kNotSupported, "tPowerAmpSupervisor", 205));
}

TEST_F(QuarroDriver, EveryFaultPulseIsLatchedAlsoAfterARead) {
  ASSERT_EQ(open(), kSuccess);
  hosted::tTask task;
  iPrimitiveSupervisor& amplifier = addAmplifier(task, 1);
  const auto fault = [&] { return sendControl(amplifier, kControlReadAmplifierFault, {}, sizeof(u32)).out; };
  // Short enough to be over before anybody asks.
  for (int pulse = 0; pulse < 2; ++pulse) {
    for (const bool level : {true, false}) {
      inputs.setPortLine(model::kQuarroFirstFaultLine + 1, level);
      hosted::settle();
    }
    EXPECT_EQ(fault(), packed(1u)) << pulse;
    EXPECT_EQ(fault(), packed(0u)) << pulse;
  }
}

TEST_F(QuarroDriverThreaded, TwoTasksAndTheDriverKeepEachOthersLines) {
  ASSERT_EQ(open(), kSuccess);
  hosted::tTask tasks[2];
  const auto toggler = [&](i32 channel) {
    return [&amplifier = addAmplifier(tasks[channel], channel)] {
      for (u32 round = 0; round < 200; ++round) sendControl(amplifier, kControlEnableAmplifier, packed(round % 2));
    };
  };
  const auto first = toggler(0);
  const auto second = toggler(1);
  {
    hosted::tThread one(first);
    hosted::tThread other(second);
    for (u32 round = 0; round < 200; ++round) exchange(0x10, round % 2 << 4);
  }
  EXPECT_EQ(outputs.levels, 0x10u);
}

// Code 74 and both channels change the register of the output lines at once, each its own lines: the code a field of
// four, each channel its enable line. Every value written must hold each one's lines as it last set them, or as it is
// setting them now. (One caller of the code: its fresh read of the input lines is not serialised with another's.)
TEST_F(QuarroDriverThreaded, TheLinesCodeAndTheChannelsLoseNoneOfEachOthersLines) {
  constexpr u32 kRounds = 2001;
  constexpr u32 kLevels = 0x204AC + 0x04;
  ASSERT_EQ(open(), kSuccess);
  hosted::tTask tasks[2];
  iPrimitiveSupervisor* amplifiers[2] = {&addAmplifier(tasks[0], 0), &addAmplifier(tasks[1], 1)};

  // The lines of the code, then of channels 0 and 1.
  constexpr u32 kMasks[] = {0xF0, 0x1, 0x2};
  // What each one last set, and in the next byte what it is setting now: one word, so that it is seen at once.
  std::atomic<u32> known[3] = {0, 0, 0};
  const auto setting = [&](u32 owner, u32 lines, const auto& change) {
    known[owner] = (known[owner] & 0xFF) | lines << 8;
    change();
    known[owner] = lines | lines << 8;
  };
  std::atomic<u32> lost = 0;
  board.observe([&](const model::tAccess& access) {
    if (access.direction != model::tDirection::kWrite || access.offset != kLevels) return;
    for (u32 owner = 0; owner < 3; ++owner) {
      const u32 lines = static_cast<u32>(access.value) & kMasks[owner];
      const u32 now = known[owner];
      if (lines != (now & 0xFF) && lines != now >> 8) ++lost;
    }
  });
  // Both channels start disabled, their lines high.
  known[1] = 0x1 | 0x1 << 8;
  known[2] = 0x2 | 0x2 << 8;
  {
    std::vector<hosted::tThread> threads;
    for (u32 channel = 0; channel < 2; ++channel) {
      threads.emplace_back([&, channel] {
        for (u32 round = 0; round < kRounds; ++round) {
          const u32 enable = round % 2;
          setting(channel + 1, enable != 0 ? 0 : kMasks[channel + 1],
                  [&] { sendControl(*amplifiers[channel], kControlEnableAmplifier, packed(enable)); });
        }
      });
    }
    for (u32 round = 1; round <= kRounds; ++round) {
      const u32 field = (round & 0xF) << 4;
      setting(0, field, [&] { EXPECT_EQ(exchange(0xF0, field), kSuccess); });
    }
  }
  board.observe({});
  EXPECT_EQ(lost, 0u);
  // The code's field ends at 1; each channel's last request disabled it, which leaves its line high.
  EXPECT_EQ(outputs.levels, 0x13u);
}

}  // namespace
}  // namespace nQelVarnel100
