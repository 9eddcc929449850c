/*
 * Runs the driver's self-test against a model board for three module families and checks both its
 * answer and the order in which it touches registers. A table row names a family, plants a fault
 * once the module is open, and gives the expected code, place and number of steps. The test then
 * sends the self-test code and compares the folded access record with the start of the family's
 * step list. A second suite checks the exact patterns written to the scratch registers, and a last
 * test checks that simulated modules cause no register accesses.
 */
#include <functional>

#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/jastro_front_end.h"
#include "model/modules/resampling/shared_blocks.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// The self-tests of the Eskarel, Falun and Jastro modules, step by step: each row plants one fault and says where the
// test stops and what it answers. The registers that a self-test reaches, in order, show which steps ran.
namespace host {
namespace {

constexpr u32 kSelfTest = 16;

// The bridge's signature and scratch registers come first on every module.
constexpr u32 kBridgeSignature = 0x000;
constexpr u32 kBridgeScratch = 0x200;

// Eskarel: the accessory lines, the timing controller's board-services scratch, then the module's common block.
constexpr u32 kEskarelAccessoryLines = 0x38C20;
constexpr u32 kControllerScratch = 0x20004;
constexpr u32 kEskarelIdentity = 0x38000;
constexpr u32 kEskarelScratch = 0x3800C;

// Falun and Jastro: the PLL's state, the common block, then each family's own registers.
constexpr u32 kPLLControl = 0x20120;
constexpr u32 kPLLState = 0x20124;
constexpr u32 kIdentity = 0x20000;
constexpr u32 kScratch = 0x2000C;
constexpr u32 kPowerSupply = 0x203C0;
constexpr u32 kFalunPassFets = 0x20080;
constexpr u32 kJastroDiagnostics = 0x20060;

// The answer of the self-test code when the test is false without a code of its own.
constexpr i32 kFailed = -200020;
constexpr char kDriverBase[] = "tPXIe_VXDriver";
// Goes with kFailed and kDriverBase: the rows for a stuck scratch bit and for a wrong identity all
// expect this one place, so only the trail of registers tells those failures apart.
constexpr u32 kFailedLine = 289;

struct tFamily {
  const char* model;
  // Listed in the order in which a sound self-test reaches them, since a row expects a prefix of
  // this list. Two equal neighbours could never match, because reached() folds repeated accesses
  // to one register.
  std::vector<u32> steps;
};

const tFamily kEskarel{
    "8529",
    {kBridgeSignature, kBridgeScratch, kEskarelAccessoryLines, kControllerScratch, kEskarelIdentity, kEskarelScratch}};
// Falun's power supply comes sixth and Jastro's seventh, so the same supply fault stops the one
// after 6 steps and the other after 7.
const tFamily kFalun{"8671",
                     {kBridgeSignature, kBridgeScratch, kPLLState, kIdentity, kScratch, kPowerSupply, kFalunPassFets}};
const tFamily kJastro{
    "8673", {kBridgeSignature, kBridgeScratch, kPLLState, kIdentity, kScratch, kJastroDiagnostics, kPowerSupply}};

// Rows are filled by position, so the order of the fields matters. With a code of 0 the self-test
// must pass, and file and line are not compared.
struct tRow {
  const char* name;
  const tFamily* family;
  std::function<void(model::tBoard&)> plant;
  i32 code;
  const char* file;
  u32 line;
  /// How many of the family's steps the test reaches, and what it touches after the last.
  size_t reached;
  // Empty where the failing step touches nothing more. With a PLL fault, reached is 3 and this
  // holds kPLLControl, so the expected trail is 0x000, 0x200, 0x20124, 0x20120.
  std::vector<u32> after = {};
};

// The rows spoil one half of the word at a time. For Eskarel, 0x3A228671 has a foreign model
// number in the low half, while 0x3A238529 keeps 8529 there and differs in the upper half. Falun
// and Jastro share two words with the roles swapped: 0x3A538673 is a wrong model number for Falun
// and a wrong product identifier for Jastro.
void identification(model::tBoard& board, u32 value) { board.get<model::tCommonBlock>().identification = value; }
void pllFault(model::tBoard& board, u32 faults) { board.get<model::tClocking>().fail(faults); }
void supplyFault(model::tBoard& board) { board.get<model::tPowerSupplyMonitor>().faults = 0x10; }

// The count of steps includes the failing one: the controller scratch is fourth in Eskarel's list,
// so a bit stuck there gives 4, and the identity register after it must stay untouched.
const tRow kRows[] = {
    {"EskarelSound", &kEskarel, [](model::tBoard&) {}, 0, "", 0, 6},
    {"EskarelControllerScratchStuckHigh", &kEskarel,
     [](model::tBoard& board) { board.stickHigh(kControllerScratch, 1 << 7); }, kFailed, kDriverBase, kFailedLine, 4},
    {"EskarelControllerScratchStuckLow", &kEskarel,
     [](model::tBoard& board) { board.stickLow(kControllerScratch, 1u << 31); }, kFailed, kDriverBase, kFailedLine, 4},
    {"EskarelModelNumberOfAnotherFamily", &kEskarel, [](model::tBoard& board) { identification(board, 0x3A228671); },
     kFailed, kDriverBase, kFailedLine, 5},
    {"EskarelProductIdentifierDiffers", &kEskarel, [](model::tBoard& board) { identification(board, 0x3A238529); },
     kFailed, kDriverBase, kFailedLine, 5},
    {"EskarelModuleScratchStuckLow", &kEskarel, [](model::tBoard& board) { board.stickLow(kEskarelScratch, 1); },
     kFailed, kDriverBase, kFailedLine, 6},
    {"EskarelModuleScratchStuckHigh", &kEskarel,
     [](model::tBoard& board) { board.stickHigh(kEskarelScratch, 1 << 16); }, kFailed, kDriverBase, kFailedLine, 6},
    // Its self-test leaves the PLL alone.
    {"EskarelPLLFaultIsNotLookedAt", &kEskarel,
     [](model::tBoard& board) { pllFault(board, model::tClocking::kFaultBit6); }, 0, "", 0, 6},

    {"FalunSound", &kFalun, [](model::tBoard&) {}, 0, "", 0, 7},
    {"FalunPLLFault800",
     &kFalun,
     [](model::tBoard& board) { pllFault(board, model::tClocking::kFaultBit6); },
     -201507,
     "tResamplingVibrex_PLLPrimitive",
     453,
     3,
     {kPLLControl}},
    {"FalunPLLFault200",
     &kFalun,
     [](model::tBoard& board) { pllFault(board, model::tClocking::kFaultBit4); },
     -201504,
     "tResamplingVibrex_PLLPrimitive",
     459,
     3,
     {kPLLControl}},
    {"FalunModelNumberOfAnotherFamily", &kFalun, [](model::tBoard& board) { identification(board, 0x3A538673); },
     kFailed, kDriverBase, kFailedLine, 4},
    {"FalunProductIdentifierDiffers", &kFalun, [](model::tBoard& board) { identification(board, 0x3A548671); }, kFailed,
     kDriverBase, kFailedLine, 4},
    {"FalunScratchStuckHigh", &kFalun, [](model::tBoard& board) { board.stickHigh(kScratch, 1 << 9); }, kFailed,
     kDriverBase, kFailedLine, 5},
    {"FalunPowerSupplyFault", &kFalun, supplyFault, -201282, "tFalunDriver", 195, 6},
    {"FalunPassFetOn", &kFalun, [](model::tBoard& board) { board.stickHigh(kFalunPassFets, 1); }, -50152,
     "tFalunDriver", 92, 7},
    // Only bit 0 is the pass-FET's.
    {"FalunPassFetRegistersOtherBits", &kFalun, [](model::tBoard& board) { board.stickHigh(kFalunPassFets, 0xFE); }, 0,
     "", 0, 7},

    {"JastroSound", &kJastro, [](model::tBoard&) {}, 0, "", 0, 7},
    {"JastroPLLFault800",
     &kJastro,
     [](model::tBoard& board) { pllFault(board, model::tClocking::kFaultBit6); },
     -201507,
     "tResamplingVibrex_PLLPrimitive",
     453,
     3,
     {kPLLControl}},
    {"JastroModelNumberOfAnotherFamily", &kJastro, [](model::tBoard& board) { identification(board, 0x3A548671); },
     kFailed, kDriverBase, kFailedLine, 4},
    {"JastroProductIdentifierDiffers", &kJastro, [](model::tBoard& board) { identification(board, 0x3A538673); },
     kFailed, kDriverBase, kFailedLine, 4},
    {"JastroScratchStuckLow", &kJastro, [](model::tBoard& board) { board.stickLow(kScratch, 1 << 30); }, kFailed,
     kDriverBase, kFailedLine, 5},
    {"JastroConverterFault0", &kJastro,
     [](model::tBoard& board) { board.get<model::tJastroFrontEnd>().diagnostics = 1; }, -224627, "tJastroDriver", 62,
     6},
    {"JastroConverterFault1", &kJastro,
     [](model::tBoard& board) { board.get<model::tJastroFrontEnd>().diagnostics = 2; }, -224627, "tJastroDriver", 62,
     6},
    {"JastroDiagnosticsOtherBits", &kJastro,
     [](model::tBoard& board) { board.get<model::tJastroFrontEnd>().diagnostics = ~u32{3}; }, 0, "", 0, 7},
    {"JastroPowerSupplyFault", &kJastro, supplyFault, -201282, "tJastroDriver", 195, 7},
};

class FamilySelfTest : public tDeviceFixture, public testing::WithParamInterface<tRow> {
 protected:
  // The default argument lets GoogleTest construct the fixture without arguments, while the base
  // class still gets the model of the current row.
  explicit FamilySelfTest(const char* model = GetParam().family->model) : tDeviceFixture(model) {
    // The ASSERT macros return from the function and cannot be used in a constructor, so a failed
    // open is recorded here and the test body runs all the same.
    EXPECT_EQ(open(), kSuccess);
    board.clearRecord();
  }

  /// The registers reached, each once for a run of accesses to it.
  std::vector<u32> reached() const {
    std::vector<u32> offsets;
    for (const model::tAccess& access : board.accesses()) {
      // Only the previous offset is compared, so a register visited again after another one is
      // listed again. The test for emptiness must come first, as back() on an empty vector is
      // undefined.
      if (offsets.empty() || offsets.back() != access.offset) offsets.push_back(access.offset);
    }
    return offsets;
  }
};

TEST_P(FamilySelfTest, StopsAtTheStepWhoseFaultIsPlanted) {
  const tRow& row = GetParam();
  row.plant(board);
  // Cleared after planting, so that the record holds only what the self-test itself does.
  board.clearRecord();
  const tStatus2 status = control(kSelfTest);
  if (row.code == 0) {
    EXPECT_EQ(status.getCode(), 0);
  } else {
    EXPECT_THAT(status, FailsAt(row.code, row.file, row.line));
  }
  const std::vector<u32>& steps = row.family->steps;
  // A row's count must not exceed its family's list, 6 for Eskarel and 7 for the others, or the
  // end iterator would lie outside the vector.
  std::vector<u32> expected(steps.begin(), steps.begin() + static_cast<ptrdiff_t>(row.reached));
  expected.insert(expected.end(), row.after.begin(), row.after.end());
  EXPECT_EQ(reached(), expected);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, FamilySelfTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<tRow>& info) { return info.param.name; });

// Ones through a background of zeros, then a zero through a background of ones.
std::vector<u64> walkingBits() {
  std::vector<u64> patterns;
  for (u32 bit = 0; bit < 32; ++bit) patterns.push_back(u32{1} << bit);
  // The complement is taken in 32 bits before the value is widened: bit 0 gives 0xFFFFFFFE. Taken
  // in 64 bits it would also set the upper half and never equal a 32-bit write.
  for (u32 bit = 0; bit < 32; ++bit) patterns.push_back(~(u32{1} << bit));
  return patterns;
}

struct tWalk {
  const char* name;
  const char* model;
  u32 scratch;
};

class ScratchWalk : public tDeviceFixture, public testing::WithParamInterface<tWalk> {
 protected:
  ScratchWalk() : tDeviceFixture(GetParam().model) { EXPECT_EQ(open(), kSuccess); }
};

TEST_P(ScratchWalk, WritesEachPatternOnce) {
  board.clearRecord();
  EXPECT_EQ(codeOf(kSelfTest), 0);
  // Compares the whole sequence of 64 writes, so a pattern left out, repeated or out of order
  // fails, and so does any further write to the register, before or after the walk.
  EXPECT_EQ(board.writesTo(GetParam().scratch), walkingBits());
}

const tWalk kWalks[] = {{"EskarelController", "8529", kControllerScratch},
                        {"EskarelModule", "8529", kEskarelScratch},
                        {"Falun", "8671", kScratch},
                        {"Jastro", "8673", kScratch}};

INSTANTIATE_TEST_SUITE_P(, ScratchWalk, testing::ValuesIn(kWalks),
                         [](const testing::TestParamInfo<tWalk>& info) { return info.param.name; });

// A simulated module passes without a register being read.
TEST(SimulatedFamilySelfTest, TouchesNoRegister) {
  for (const char* model : {"8529", "8671", "8673"}) {
    // A local fixture makes a new board and driver for each model within a single test. It has to
    // override TestBody, which is pure virtual in testing::Test, and the loop calls it directly.
    struct tFixture : tDeviceFixture {
      explicit tFixture(const char* model) : tDeviceFixture(model, true) {}
      void TestBody() override {
        EXPECT_EQ(open(), kSuccess);
        board.clearRecord();
        EXPECT_EQ(codeOf(kSelfTest), 0);
        EXPECT_THAT(board.accesses(), testing::IsEmpty());
      }
    };
    SCOPED_TRACE(model);
    tFixture(model).TestBody();
  }
}

}  // namespace
}  // namespace host
