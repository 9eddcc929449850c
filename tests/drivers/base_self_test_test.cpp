#include <bit>
#include <functional>

#include "host/device_run.h"
#include "host/text.h"
#include "model/accessories/port.h"
#include "model/bridge/identity.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// The self-test steps that every family shares: the bridge's signature, then its scratch register walked with a single
// one and with a single zero, the module FPGA's identification and scratch, and the accessory's lines. One fault at a
// time, on every model that has the step.
namespace host {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr u32 kBridgeScratch = 0x200;
constexpr char kFailed[] = "-200020 (tPXIe_VXDriver:289)";

std::vector<u64> walk(u32 ones, u32 zeros) {
  std::vector<u64> patterns;
  for (u32 bit = 0; bit < ones; ++bit) patterns.push_back(u32{1} << bit);
  for (u32 bit = 0; bit < zeros; ++bit) patterns.push_back(~(u32{1} << bit));
  return patterns;
}

class BaseSelfTest : public tModuleFixture, public testing::WithParamInterface<const tDeviceCaps*> {
 protected:
  BaseSelfTest() : module(*GetParam()) {
    tStatus2 status;
    module.attach(status);
    module.open(status);
    EXPECT_EQ(describe(status), "0");
  }
  ~BaseSelfTest() override {
    tStatus2 status;
    module.close(status);
    module.deleteDriver();
    EXPECT_EQ(describe(status), "0");
    EXPECT_EQ(hosted::publishedResourceCount(), 0u);
  }

  /// The answer to control code 16, after the bridge's record is cleared.
  std::string selfTest() {
    module.board.clearRecord();
    tStatus2 status;
    module.control(nDriverControl::kSelfTest, status);
    return describe(status);
  }
  std::vector<u64> scratchWrites() const { return module.board.writesTo(kBridgeScratch); }

  bool hasSelfTest() const { return std::ranges::count(module.family.withoutSelfTest, module.caps.productID()) == 0; }
  /// For a model that lacks the step: true, and the family must be one of those named.
  bool leftOut(bool lacksStep, std::initializer_list<std::string_view> families) const {
    if (lacksStep) {
      EXPECT_THAT(families, testing::Contains(familyNameOf(module.caps)));
    }
    return lacksStep;
  }

  tPluggedModule module;
};

TEST_P(BaseSelfTest, EachBridgeStepFailsOnItsOwnFault) {
  // The next-generation Vibrex modules other than the two-channel one refuse a self-test.
  if (leftOut(!hasSelfTest(), {"PXIe_NextGenVibrex"})) return;
  model::tBoard& board = module.board;
  EXPECT_EQ(selfTest(), "0");
  EXPECT_THAT(scratchWrites(), ElementsAreArray(walk(32, 32)));

  auto& bridge = board.get<model::tBridgeIdentity>();
  bridge.signature ^= 1;
  EXPECT_EQ(selfTest(), kFailed) << "signature";
  EXPECT_THAT(scratchWrites(), IsEmpty()) << "the signature comes before the walks";
  bridge.signature ^= 1;

  board.stickLow(kBridgeScratch, 1 << 17);
  EXPECT_EQ(selfTest(), kFailed) << "walking one";
  EXPECT_THAT(scratchWrites(), ElementsAreArray(walk(18, 0)));
  board.unstick(kBridgeScratch);

  // Bit 17 follows bit 16 while most bits are set: only the walking zero shows it.
  board.observe([&](const model::tAccess& access) {
    if (access.offset != kBridgeScratch || access.direction != model::tDirection::kWrite) return;
    const u32 written = static_cast<u32>(access.value);
    if (std::popcount(written) > 16) board.stick(kBridgeScratch, 1 << 17, (written >> 16 & 1) << 17);
  });
  EXPECT_EQ(selfTest(), kFailed) << "walking zero";
  EXPECT_THAT(scratchWrites(), ElementsAreArray(walk(32, 17)));
  board.observe({});
  board.unstick(kBridgeScratch);
  EXPECT_EQ(selfTest(), "0");
}

// The 8535 keeps its identity in a map of its own, the Ilvar in its CPLD, and the Quarro has none. The Kelvor
// compares only the model number.
TEST_P(BaseSelfTest, TheModuleFPGAsIdentityAndScratchAreEachChecked) {
  auto* common = module.board.find<model::tCommonBlock>();
  if (leftOut(!hasSelfTest(), {"PXIe_NextGenVibrex"}) || leftOut(common == nullptr, {"PXIe_8535", "Ilvar", "Quarro"}))
    return;
  const bool checksProduct = familyNameOf(module.caps) != "Kelvor";
  for (const u32 half : {1u << 16, 1u}) {  // the product identifier, then the model number
    common->identification ^= half;
    EXPECT_EQ(selfTest(), half == 1 || checksProduct ? kFailed : "0") << hex(half, 8);
    common->identification ^= half;
  }
  const u32 scratch = common->base() + 0x0C;
  for (const u32 level : {0u, ~0u}) {
    module.board.stick(scratch, 1 << 9, level);
    EXPECT_EQ(selfTest(), kFailed) << "scratch stuck at " << level;
    module.board.unstick(scratch);
  }
  EXPECT_EQ(selfTest(), "0");
}

// Falun, Jastro, the 8676 and the next-generation Vibrex have no accessory connector, and the Quarro's amplifier
// lines have no accessory manager.
TEST_P(BaseSelfTest, AnAccessoryWithoutPowerFailsIt) {
  auto* port = module.board.find<model::tAccessoryPort>();
  if (leftOut(!hasSelfTest() || port == nullptr, {"Falun", "Jastro", "PXIe_8676", "PXIe_NextGenVibrex"}) ||
      leftOut(familyNameOf(module.caps) == "Quarro", {"Quarro"}))
    return;
  port->setPowerGood(false);
  EXPECT_EQ(selfTest(), "-201343 (tPXIe_VXDriver:1167)");
  port->setPowerGood(true);
  EXPECT_EQ(selfTest(), "0");
}

// The resampling families add the PLL's permanent faults, the one at bit 6 reported before the one at bit 4; a fault
// latched by an earlier test hides a later one, so each row has a module of its own. The Eskarel, Kelvor and Orlan
// self-tests leave that check out, and the 8535's PLL is not the resampling base's.
TEST_P(BaseSelfTest, ThePLLsPermanentFaultsFailIt) {
  if (leftOut(!hasSelfTest(), {"PXIe_NextGenVibrex"}) ||
      leftOut(module.board.find<model::tClocking>() == nullptr || familyNameOf(module.caps) == "PXIe_8535",
              {"Brisa", "Corvo", "Dunmar", "Pradis", "Gorsk", "Ilvar", "Quarro", "PXIe_8535"}))
    return;
  const std::string family = familyNameOf(module.caps);
  const bool checksPLL = family != "Eskarel" && family != "Kelvor" && family != "Orlan";
  using model::tClocking;
  const std::pair<u32, i32> cases[] = {{tClocking::kLockLost | tClocking::kFaultBit3, kSuccess},
                                       {tClocking::kFaultBit4, -201504},
                                       {tClocking::kFaultBit6, -201507},
                                       {tClocking::kFaultBit6 | tClocking::kFaultBit4, -201507}};
  for (const auto& [faults, code] : cases) {
    tPluggedModule fresh(*GetParam());
    tStatus2 status;
    fresh.attach(status);
    fresh.open(status);
    fresh.board.get<tClocking>().fail(faults);
    tStatus2 outcome;
    fresh.control(nDriverControl::kSelfTest, outcome);
    EXPECT_EQ(outcome.getCode(), checksPLL ? code : kSuccess) << hex(faults, 4);
    fresh.close(status);
    EXPECT_EQ(describe(status), "0");
  }
}

std::string nameOf(const testing::TestParamInfo<const tDeviceCaps*>& info) {
  return familyNameOf(*info.param) + "_" + hex(info.param->productID(), 4).substr(2);
}

INSTANTIATE_TEST_SUITE_P(, BaseSelfTest, testing::ValuesIn(supportedModels()), nameOf);

}  // namespace
}  // namespace host
