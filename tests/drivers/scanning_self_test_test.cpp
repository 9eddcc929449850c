#include <vector>

#include "model/accessories/port.h"
#include "model/modules/common_block.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// The self-tests of the families that scan one converter on the timing controller. Gorsk, whose image has an identity
// of its own, has its rows with its driver; the base's own steps (bridge signature and scratch) are with the base.
namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;
using testing::Contains;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

constexpr i32 kSelfTestFailedCode = -200020;
constexpr i32 kAccessoryAbsentCode = -201343;

constexpr u32 kBoardServicesScratch = 0x20000 + 0x04;
constexpr u32 kIdentification = 0x38000 + 0x00;
constexpr u32 kScratch = 0x38000 + 0x0C;

struct tFamily {
  const char* model;
  u16 modelNumber;  // the low half of the identification register
};

constexpr tFamily kFamilies[] = {{"8562", 0x8562}, {"8564", 0x8564}, {"8512", 0x8512}, {"8532", 0x8532}};

void PrintTo(const tFamily& family, std::ostream* out) { *out << family.model; }

std::string nameOf(const testing::TestParamInfo<tFamily>& info) { return info.param.model; }

/// A one walked through zeros, then a zero through ones.
std::vector<u64> walkingPatterns() {
  std::vector<u64> patterns;
  for (u32 bit = 0; bit < 32; ++bit) patterns.push_back(u32{1} << bit);
  for (u32 bit = 0; bit < 32; ++bit) patterns.push_back(~(u32{1} << bit));
  return patterns;
}

struct ScanningSelfTest : tDeviceFixture, testing::WithParamInterface<tFamily> {
  ScanningSelfTest() : tDeviceFixture(GetParam().model) {
    // The product identifier is the model's; the model number is the one this family must find.
    fpga.identification = (fpga.identification & 0xFFFF0000) | GetParam().modelNumber;
  }

  model::tCommonBlock& fpga = board.get<model::tCommonBlock>();
};

TEST_P(ScanningSelfTest, WalksTheBoardServicesChecksTheIdentityAndWalksTheScratch) {
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);
  EXPECT_THAT(board.writesTo(kBoardServicesScratch), ElementsAreArray(walkingPatterns()));
  EXPECT_THAT(board.accesses(), Contains(R32(kIdentification, fpga.identification)));
  EXPECT_THAT(board.writesTo(kScratch), ElementsAreArray(walkingPatterns()));
}

// Each row makes one step fail, and the steps after it are not reached.
TEST_P(ScanningSelfTest, FailsAtEachOfItsStepsAlone) {
  struct tStep {
    const char* fault;
    u32 offset;
    u32 mask;
    bool flip;  // the bits of the mask read inverted, else they read as `level`
    u32 level;
    bool readsIdentification;
    bool walksScratch;
  };
  const tStep steps[] = {
      {"board-services register 0x04, bit 0 stuck high", kBoardServicesScratch, 1, false, ~0u, false, false},
      {"board-services register 0x04, bit 31 stuck low", kBoardServicesScratch, 1u << 31, false, 0, false, false},
      {"another product identifier", kIdentification, 1u << 16, true, 0, true, false},
      {"another model number", kIdentification, 1u << 4, true, 0, true, false},
      {"scratch register 0x0C, bit 0 stuck high", kScratch, 1, false, ~0u, true, true},
      {"scratch register 0x0C, bit 31 stuck low", kScratch, 1u << 31, false, 0, true, true},
  };
  ASSERT_EQ(open(), kSuccess);
  for (const tStep& step : steps) {
    board.stick(step.offset, step.mask, step.flip ? ~board.peek(step.offset, 32) : step.level);
    board.clearRecord();
    EXPECT_THAT(control(kSelfTest), FailsAt(kSelfTestFailedCode, "tPXIe_VXDriver", 289)) << step.fault;
    if (step.readsIdentification) {
      EXPECT_THAT(board.accesses(), Contains(R32(kIdentification))) << step.fault;
    } else {
      EXPECT_THAT(board.accesses(), Not(Contains(R32(kIdentification)))) << step.fault;
    }
    EXPECT_EQ(board.writesTo(kScratch).empty(), !step.walksScratch) << step.fault;
    board.unstick(step.offset);
  }
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);

  // The accessory's power line is read through the blocks that the family wires it to.
  board.get<model::tAccessoryPort>().setPowerGood(false);
  EXPECT_THAT(control(kSelfTest), FailsAt(kAccessoryAbsentCode, "tPXIe_VXDriver", 1167));
}

INSTANTIATE_TEST_SUITE_P(, ScanningSelfTest, testing::ValuesIn(kFamilies), nameOf);

struct SimulatedScanningSelfTest : tDeviceFixture, testing::WithParamInterface<tFamily> {
  SimulatedScanningSelfTest() : tDeviceFixture(GetParam().model, /*simulated=*/true) {}
};

TEST_P(SimulatedScanningSelfTest, PassesWithoutTouchingTheHardware) {
  ASSERT_EQ(open(), kSuccess);
  for (const u32 offset : {kBoardServicesScratch, kIdentification, kScratch}) board.stick(offset, ~0u, 0);
  board.clearRecord();
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);
  EXPECT_THAT(board.accesses(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, SimulatedScanningSelfTest, testing::ValuesIn(kFamilies), nameOf);

// The power amplifier has no module FPGA and no accessory: its self-test is the base's alone.
struct QuarroSelfTest : tDeviceFixture {
  QuarroSelfTest() : tDeviceFixture("8698") {}
};

TEST_F(QuarroSelfTest, SkipsTheBoardServicesAndTheAccessory) {
  ASSERT_EQ(open(), kSuccess);
  board.stick(kBoardServicesScratch, 1, ~0u);
  board.get<model::tAccessoryPort>().setPowerGood(false);
  board.clearRecord();
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);
  EXPECT_THAT(board.writesTo(kBoardServicesScratch), IsEmpty());
  EXPECT_THAT(board.accesses(), Not(Contains(R32(kIdentification))));
}

}  // namespace
}  // namespace nQelVarnel100
