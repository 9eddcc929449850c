#include "frame/device_codes.h"
#include "model/bridge/identity.h"
#include "model/modules/common_block.h"
#include "model/modules/ilvar/cpld.h"
#include "model/modules/pxie_8535/required_registers.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// The self-tests of the Gorsk (8546, 8548), Ilvar (8541) and 8535 families, step by step: each row plants one fault
// that only its step can see, and the test stops there. The base's own steps have their rows with the driver base; here
// only the bridge signature stands for them, to show that each family runs them first.

namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;

constexpr char kDriver[] = "tPXIe_VXDriver";
constexpr u32 kBridgeSignature = 0x000;
constexpr u32 kBoardServices04 = 0x20004;
constexpr u32 kGorskModule = 0x38000;
constexpr u32 k8535Module = 0x40000;
constexpr u32 kWalkedBit = 1u << 17;

/// One step: the fault that fails it, and whether the step was reached. Steps on one register share a stage.
struct tStep {
  const char* name;
  std::function<void(model::tBoard&)> plant;
  std::function<bool(model::tBoard&)> reached;
  int stage;
};

bool touched(model::tBoard& board, u32 offset) { return !board.accesses({offset, 4}).empty(); }
auto touches(u32 offset) {
  return [offset](model::tBoard& board) { return touched(board, offset); };
}
// For a register that an earlier step refreshes with all others.
auto writes(u32 offset) {
  return [offset](model::tBoard& board) { return !board.writesTo(offset).empty(); };
}
auto sticks(u32 offset, u64 mask, u64 value) {
  return [=](model::tBoard& board) { board.stick(offset, mask, value); };
}
/// Bit 17 cannot be cleared while all others are set, which only the walking zeros see, or set while all others are
/// clear, which only the walking ones see.
auto couples(u32 offset, bool held) {
  return [offset, held](model::tBoard& board) {
    board.observe([&board, offset, held](const model::tAccess& access) {
      if (access.direction != model::tDirection::kWrite || access.offset != offset) return;
      if (static_cast<u32>(access.value) == (held ? ~kWalkedBit : kWalkedBit)) {
        board.stick(offset, kWalkedBit, held ? kWalkedBit : 0);
      } else {
        board.unstick(offset);
      }
    });
  };
}
bool cpldScratchWritten(model::tBoard& board) {
  return std::ranges::any_of(board.get<model::tIlvarCpld>().written,
                             [](const auto& write) { return write.first == 0; });
}

std::vector<tStep> stepsOf(std::string_view model) {
  std::vector<tStep> steps = {
      {"bridge signature", [](model::tBoard& board) { board.get<model::tBridgeIdentity>().signature ^= 1; },
       touches(kBridgeSignature), 0},
      {"board services 0x04, walking ones", couples(kBoardServices04, false), touches(kBoardServices04), 1},
      {"board services 0x04, walking zeros", couples(kBoardServices04, true), touches(kBoardServices04), 1},
  };
  if (model == "8546" || model == "8548") {
    // The 8548 carries the 8546's image, so both must read as that.
    steps.insert(
        steps.end(),
        {{"identity, product identifier", sticks(kGorskModule, ~0u, 0x3A368546), touches(kGorskModule), 2},
         {"identity, model number", sticks(kGorskModule, ~0u, 0x3A358548), touches(kGorskModule), 2},
         {"scratch 0x0C, walking ones", couples(kGorskModule + 0x0C, false), touches(kGorskModule + 0x0C), 3},
         {"scratch 0x0C, walking zeros", couples(kGorskModule + 0x0C, true), touches(kGorskModule + 0x0C), 3}});
  } else if (model == "8541") {
    const auto cpld = [](model::tBoard& board) -> model::tIlvarCpld& { return board.get<model::tIlvarCpld>(); };
    // A middle bit and the top one, which a walk of seven bits would miss.
    for (const u8 bit : {u8{0x20}, u8{0x80}}) {
      steps.insert(steps.end(),
                   {{"CPLD register 0, walking ones",
                     [cpld, bit](model::tBoard& board) { cpld(board).weakScratchBits = bit; }, cpldScratchWritten, 2},
                    {"CPLD register 0, walking zeros",
                     [cpld, bit](model::tBoard& board) { cpld(board).heldScratchBits = bit; }, cpldScratchWritten, 2}});
    }
  } else {
    steps.insert(
        steps.end(),
        {{"RequiredRegs 0x00, model number", sticks(k8535Module, ~0u, 0x3A2B8536), touches(k8535Module), 2},
         {"RequiredRegs 0x00, product identifier", sticks(k8535Module, ~0u, 0x3A2C8535), touches(k8535Module), 2},
         {"RequiredRegs 0x18, walking ones", couples(k8535Module + 0x18, false), writes(k8535Module + 0x18), 3},
         {"RequiredRegs 0x18, walking zeros", couples(k8535Module + 0x18, true), writes(k8535Module + 0x18), 3}});
  }
  return steps;
}

class DirectFamilySelfTest : public testing::TestWithParam<const char*> {};

struct tOpenModule : tDeviceFixture {
  explicit tOpenModule(std::string_view model, bool simulated = false) : tDeviceFixture(model, simulated) {
    EXPECT_EQ(open(), kSuccess);
    board.clearRecord();
  }
  void TestBody() override {}
  using tDeviceFixture::board;
  using tDeviceFixture::control;
};

TEST_P(DirectFamilySelfTest, EachStepFailsOnlyOnItsOwnFaultAndEndsTheTest) {
  const std::vector<tStep> steps = stepsOf(GetParam());
  {
    tOpenModule device(GetParam());
    EXPECT_EQ(device.control(kSelfTest).getCode(), kSuccess);
    for (const tStep& step : steps) EXPECT_TRUE(step.reached(device.board)) << step.name;
  }
  for (size_t failing = 0; failing < steps.size(); ++failing) {
    SCOPED_TRACE(steps[failing].name);
    tOpenModule device(GetParam());
    steps[failing].plant(device.board);
    EXPECT_THAT(device.control(kSelfTest), FailsAt(kSelfTestFailed, kDriver, 289));
    EXPECT_TRUE(steps[failing].reached(device.board));
    for (const tStep& later : steps) {
      if (later.stage > steps[failing].stage) {
        EXPECT_FALSE(later.reached(device.board)) << later.name;
      }
    }
  }
}

TEST_P(DirectFamilySelfTest, ASimulatedModulePassesWithoutTouchingTheBoard) {
  tOpenModule simulated(GetParam(), true);
  EXPECT_EQ(simulated.control(kSelfTest).getCode(), kSuccess);
  EXPECT_THAT(simulated.board.accesses(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, DirectFamilySelfTest, testing::Values("8546", "8548", "8541", "8535"));

}  // namespace
}  // namespace nQelVarnel100
