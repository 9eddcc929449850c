/*
 * Sends control codes to modelled 8529, 8671 and 8673 modules and checks the status, the reply
 * bytes and the register accesses that the board recorded. Each test opens its modules through
 * tOpenModule, which empties the record after the open, so that what is found later comes from the
 * code under test. Rows of a table often share one open module: the tests clear the record before
 * such a row, but register contents carry over from row to row. The routing tests skip the control
 * codes, look routables up by the module's guid and call them directly.
 */
#include <qel/routing/routable_resource.h>

#include <set>

#include "drivers/routing/device_node.h"
#include "model/accessories/port.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/jastro_front_end.h"
#include "model/modules/resampling/shared_blocks.h"
#include "platform/hosted/routing/routing.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// The edge rows of the Eskarel, Falun and Jastro drivers' own control codes, what each kind of reset programs again,
// and what their routables take.
namespace host {
namespace {

// The framework's numbers, as it sends them.
enum tCode : u32 {
  kSoftReset = 1,
  kResetWithReboot = 60,
  kPublishAccessory = 70,
  kWithdrawAccessory = 71,
  kReadFrontEndStatus = 76,
  kReadPowerSupplyFaults = 77,
  kOverrideLeds = 78,
  kSetLedParameter = 79,
  kConfigurePLL = 80,
  kSetCalibrationDuties = 82,
};

// In these tests kBadState answers a missing or short block, kBadPointer a call after the close,
// kBadSelector a signal or register that a routable lacks, and kNotSupported a code that reached
// the driver base. Success is compared as plain 0.
enum tAnswer : i32 { kBadSelector = -50003, kBadPointer = -50004, kBadState = -50150, kNotSupported = -50256 };

// The clear command is expected at this very address on both families.
constexpr u32 kPowerSupply = 0x203C0;

using testing::ElementsAre;
using testing::IsEmpty;

/// A module of one family, open.
class tOpenModule : public tDeviceFixture {
 public:
  // Uses EXPECT because googletest's ASSERT macros return from the function and so cannot stand in
  // a constructor. A failed open is reported, but the test body still runs.
  explicit tOpenModule(const char* model) : tDeviceFixture(model) {
    EXPECT_EQ(open(), kSuccess);
    board.clearRecord();
  }
  // googletest leaves TestBody pure virtual. The empty body lets a test create modules as local
  // objects, one for each model in a loop, and the public using-declarations below let test code
  // outside the class reach the fixture's members.
  void TestBody() override {}

  using tDeviceFixture::board;
  using tDeviceFixture::close;
  using tDeviceFixture::control;
  using tDeviceFixture::module;
  using tDeviceFixture::reply;
  using tDeviceFixture::reservation;
};

// ---- Code 77, which Falun and Jastro serve alike on their power-supply block. Eskarel has no such block.

struct tSupplyFamily {
  const char* model;
  const char* file;
  // Both kinds of bad block answer kBadState, so the line recorded in the status is what tells a
  // bad input from a bad output.
  u32 inputLine;
  u32 outputLine;
};

class PowerSupplyFaults : public testing::TestWithParam<tSupplyFamily> {};

TEST_P(PowerSupplyFaults, AreReadAndClearedOnlyWithBothBlocks) {
  const tSupplyFamily& family = GetParam();
  struct tRow {
    const char* what;
    std::vector<u8> in;
    size_t out;
    i32 code;
    u32 line;
    std::vector<u64> commands;
  };
  // Each block must hold a full word: two input bytes or three output bytes are refused. The flag
  // 0x80000000 has only its top bit set, so it would not clear if the driver tested bit 0 alone or
  // compared a signed value with zero.
  const tRow rows[] = {
      {"no input", {}, 4, kBadState, family.inputLine, {}},
      {"short input", packed(u16{1}), 4, kBadState, family.inputLine, {}},
      {"no output", packed(u32{1}), 0, kBadState, family.outputLine, {}},
      {"short output", packed(u32{1}), 3, kBadState, family.outputLine, {}},
      {"flag 0 only reads", packed(u32{0}), 4, 0, 0, {}},
      {"flag 1 clears afterwards", packed(u32{1}), 4, 0, 0, {4}},
      {"any flag but 0 clears", packed(u32{0x80000000}), 4, 0, 0, {4}},
  };
  tOpenModule device(family.model);
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.what);
    // Set again for each row, because a row before it may have cleared the faults.
    device.board.get<model::tPowerSupplyMonitor>().faults = 0x11;
    device.board.clearRecord();
    const tStatus2 status = device.control(kReadPowerSupplyFaults, row.in, row.out);
    EXPECT_EQ(device.board.writesTo(kPowerSupply), row.commands);
    // A refused request must fail before it touches the board, so even a read counts as an error
    // here.
    if (row.code != 0) {
      EXPECT_THAT(status, FailsAt(row.code, family.file, row.line));
      EXPECT_THAT(device.board.accesses(), IsEmpty());
    } else {
      EXPECT_EQ(status.getCode(), 0);
      EXPECT_EQ(device.reply, packed(u32{0x11})) << "the faults as they were before the clear";
    }
  }
  // The request sent after the close is one that succeeded while the module was open, so only the
  // closed state can explain the refusal. The record is cleared in between to leave out the
  // accesses of the close itself.
  device.close();
  device.board.clearRecord();
  EXPECT_EQ(device.control(kReadPowerSupplyFaults, packed(u32{1}), 4).getCode(), kBadPointer);
  EXPECT_THAT(device.board.accesses(), IsEmpty());
}

// The name generator skips the first letter of the file name, so tFalunDriver gives the test name
// FalunDriver.
INSTANTIATE_TEST_SUITE_P(, PowerSupplyFaults,
                         testing::Values(tSupplyFamily{"8671", "tFalunDriver", 178, 171},
                                         tSupplyFamily{"8673", "tJastroDriver", 178, 171}),
                         [](const auto& info) { return std::string(info.param.file + 1); });

// ---- Codes that a family leaves to the driver base.

struct tUnserved {
  const char* model;
  std::vector<u32> codes;
};

class UnservedCodes : public testing::TestWithParam<tUnserved> {};

// The twelve input bytes and four output bytes are enough for each of these codes in the families
// that serve it, so a refusal cannot come from a short block. The record is not cleared inside the
// loop, so a write by one code would also show up under the codes after it.
TEST_P(UnservedCodes, AreRefusedByTheDriverBaseWithoutAnAccess) {
  tOpenModule device(GetParam().model);
  // Kept to show at the end that no refused code, 80 included, has changed the PLL.
  const u32 pll = device.board.get<model::tClocking>().setting();
  for (const u32 code : GetParam().codes) {
    SCOPED_TRACE(code);
    EXPECT_THAT(device.control(code, packed(u32{1}, u32{1}, u32{1}), 4), FailsAt(kNotSupported, "tPXIe_VXDriver", 431));
    EXPECT_THAT(device.board.writes(), IsEmpty());
  }
  EXPECT_EQ(device.board.get<model::tClocking>().setting(), pll);
}

// Eskarel's PLL has one setting, so it does not serve code 80 either.
INSTANTIATE_TEST_SUITE_P(, UnservedCodes,
                         testing::Values(tUnserved{"8529", {76, 77, 78, 79, 80}}, tUnserved{"8671", {76, 82}},
                                         tUnserved{"8673", {78, 79, 82}}),
                         [](const auto& info) { return std::string(info.param.model); });

// The word in the block must reach the clocking model unchanged. FamilyReset builds on this when
// it sets 0x800 before a reset.
TEST(FamilyCodes, FalunAndJastroProgramThePLLWithCode80) {
  for (const char* model : {"8671", "8673"}) {
    SCOPED_TRACE(model);
    tOpenModule device(model);
    EXPECT_EQ(device.control(kConfigurePLL, packed(u32{0x800})).getCode(), 0);
    EXPECT_EQ(device.board.get<model::tClocking>().setting(), 0x800u);
  }
}

// Both codes answer 0 although nothing is published, so only the failed reservation shows that
// there is no accessory.
TEST(FamilyCodes, FalunAndJastroHaveNoCalibrationAccessory) {
  for (const char* model : {"8671", "8673"}) {
    SCOPED_TRACE(model);
    tOpenModule device(model);
    EXPECT_EQ(device.control(kPublishAccessory).getCode(), 0);
    EXPECT_EQ(device.reservation("PXIe_VX_CalAccessory"), -88708);
    EXPECT_EQ(device.control(kWithdrawAccessory).getCode(), 0);
    EXPECT_THAT(device.board.writes(), IsEmpty());
  }
}

// ---- Falun's LEDs: one register, whose cache each code changes and flushes.

TEST(FalunLeds, EachRowLeavesItsValueInTheRegister) {
  struct tRow {
    const char* what;
    u32 code;
    std::vector<u8> in;
    i32 result;
    // The values expected at the LED register, in order. Their number is also the number of writes
    // allowed on the whole board.
    std::vector<u64> writes;
  };
  // Bit 0 turns the override on, the three states take two bits each from bit 1 up, and the
  // parameter sits from bit 24 up. States 1, 2 and 3 give 1 + (1 << 1) + (2 << 3) + (3 << 5) =
  // 0x73. Ending the override clears bit 0 alone, so 0x07 becomes 0x06 and the old states stay.
  // Parameter 0x7F is cut to 0x3F and leaves the 0x2A below it alone.
  const tRow rows[] = {
      {"three states override", kOverrideLeds, packed(u32{1}, u32{2}, u32{3}), 0, {0x73}},
      {"a longer block", kOverrideLeds, packed(u32{3}, u32{0}, u32{1}, u32{0}), 0, {0x27}},
      {"a state is cut to two bits", kOverrideLeds, packed(u32{7}, u32{0}, u32{0}), 0, {0x07}},
      {"no block ends the override", kOverrideLeds, {}, 0, {0x06}},
      {"nothing changes, nothing is written", kOverrideLeds, {}, 0, {}},
      {"the override again", kOverrideLeds, packed(u32{1}, u32{1}, u32{1}), 0, {0x2B}},
      {"eight bytes are no block", kOverrideLeds, packed(u32{1}, u32{1}), 0, {0x2A}},
      {"six bits of the parameter", kSetLedParameter, packed(u32{0x7F}), 0, {0x3F00002A}},
      {"parameter 0", kSetLedParameter, packed(u32{0}), 0, {0x2A}},
      {"no parameter", kSetLedParameter, {}, kBadState, {}},
      {"a short parameter", kSetLedParameter, packed(u16{1}), kBadState, {}},
  };
  // One module serves all the rows, and each expected value builds on the row before, so rows
  // cannot be reordered, added or removed without working out the later values again.
  tOpenModule falun("8671");
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.what);
    falun.board.clearRecord();
    EXPECT_EQ(falun.control(row.code, row.in).getCode(), row.result);
    EXPECT_EQ(falun.board.writesTo(0x203B0), row.writes);
    // Catches a write to some other register, which the check of the LED register alone would
    // miss.
    EXPECT_THAT(falun.board.writes(), testing::SizeIs(row.writes.size()));
  }
}

// ---- Jastro's code 76.

TEST(JastroFrontEndStatus, NeedsRoomForOneWord) {
  tOpenModule jastro("8673");
  jastro.board.get<model::tJastroFrontEnd>().diagnostics = 0x1234;
  struct tRow {
    const char* what;
    std::vector<u8> in;
    size_t out;
    i32 code;
  };
  // Three bytes is the largest output that is still too small.
  const tRow rows[] = {{"no output", {}, 0, kBadState},
                       {"three bytes", {}, 3, kBadState},
                       {"an input is not looked at", packed(u32{9}), 4, 0},
                       {"four bytes", {}, 4, 0}};
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.what);
    jastro.board.clearRecord();
    const tStatus2 status = jastro.control(kReadFrontEndStatus, row.in, row.out);
    if (row.code != 0) {
      EXPECT_THAT(status, FailsAt(row.code, "tJastroDriver", 171));
      EXPECT_THAT(jastro.board.accesses(), IsEmpty());
    } else {
      EXPECT_EQ(status.getCode(), 0);
      EXPECT_EQ(jastro.reply, packed(u32{0x1234}));
      // The whole code is a single 32-bit read, with no write and no second access.
      EXPECT_THAT(jastro.board.accesses(), ElementsAre(R32(0x20060, 0x1234)));
    }
  }
}

// ---- Eskarel's own codes.

TEST(EskarelCodes, SetsTheNineDutiesInOrderFromALongerBlock) {
  tOpenModule eskarel("8529");
  // The values differ from one another, so a swapped pair would show. Duty i, counted from 0, goes
  // to offset 0x08 + 4 * i: the fourth byte, 6, lands at 0x14. The tenth byte, 0xAA, must be
  // ignored.
  EXPECT_EQ(eskarel.control(kSetCalibrationDuties, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0xAA}).getCode(), 0);
  EXPECT_THAT(eskarel.board.writes({0x38300, 0x100}),
              ElementsAre(W32(0x08, 9), W32(0x0C, 8), W32(0x10, 7), W32(0x14, 6), W32(0x18, 5), W32(0x1C, 4),
                          W32(0x20, 3), W32(0x24, 2), W32(0x28, 1)));
}

TEST(EskarelCodes, PublishesTheCalibrationAccessoryOnlyWithItsLineAndItsDetection) {
  tOpenModule eskarel("8529");
  EXPECT_EQ(eskarel.control(kWithdrawAccessory).getCode(), 0) << "nothing to withdraw";
  eskarel.board.get<model::tAccessoryPort>().plug();
  struct tRow {
    const char* what;
    u32 offset;
    u32 bit;
  };
  // The link's line status, then the detection line of the accessory lines.
  for (const tRow& row : {tRow{"line status", 0x38C0C, 1u}, tRow{"detection", 0x38C20, 1u << 31}}) {
    SCOPED_TRACE(row.what);
    // Holds one line low at a time while the other is left alone, so each row shows that its own
    // line is enough to prevent publishing.
    eskarel.board.stickLow(row.offset, row.bit);
    // The code answers 0 even when it publishes nothing, so the reservation has to tell the two
    // cases apart.
    EXPECT_EQ(eskarel.control(kPublishAccessory).getCode(), 0);
    EXPECT_EQ(eskarel.reservation("PXIe_VX_CalAccessory"), -88708);
    eskarel.board.unstick(row.offset);
  }
  // With both lines released the same request publishes, which shows that the held lines were what
  // stopped it before.
  EXPECT_EQ(eskarel.control(kPublishAccessory).getCode(), 0);
  EXPECT_EQ(eskarel.reservation("PXIe_VX_CalAccessory"), 0);
  EXPECT_EQ(eskarel.control(kWithdrawAccessory).getCode(), 0);
}

// ---- What each kind of reset programs again.

struct tReset {
  const char* name;
  const char* model;
  u32 code;
  /// In the clocking block: the command register at 0, the setting at 8.
  u32 clocking;
  // The complete list of writes, in order, in the 16 bytes from `clocking`, with offsets from
  // there. An extra write fails the test, whereas the writes in `module` only have to occur
  // somewhere.
  std::vector<tAccessMatcher> pll;
  /// Also written by the reopen.
  std::vector<tAccessMatcher> module;
};

class FamilyReset : public testing::TestWithParam<tReset> {};

TEST_P(FamilyReset, ProgramsWhatTheFamilyKeeps) {
  const tReset& row = GetParam();
  tOpenModule device(row.model);
  // The clocking address stands for the family here: 0x38100 is Eskarel, which refuses code 80, so
  // the ASSERT would fail there. The others get a setting first, so that a soft reset has
  // something to program again; after a reboot only the 0x40 command is expected and the 0x800 is
  // not written.
  if (row.clocking != 0x38100) {
    ASSERT_EQ(device.control(kConfigurePLL, packed(u32{0x800})).getCode(), 0);
  }
  // Without this, the writes of code 80 would be counted with those of the reset.
  device.board.clearRecord();
  ASSERT_EQ(device.control(row.code).getCode(), 0);
  EXPECT_THAT(device.board.writes({row.clocking, 0x10}), testing::ElementsAreArray(row.pll));
  for (const tAccessMatcher& write : row.module) EXPECT_THAT(device.board.writes(), testing::Contains(write));
}

// Falun and Jastro keep a PLL setting over a soft reset; Eskarel programs its one setting at every open. Falun loads
// its outputs' calibration again.
const tReset kResets[] = {
    {"EskarelSoft",
     "8529",
     kSoftReset,
     0x38100,
     {W32(0, 0x40), W32(8, 0x8D8), W32(0, 1)},
     {W8(0x200CF, 39), W8(0x200D0, 40)}},
    {"EskarelReboot",
     "8529",
     kResetWithReboot,
     0x38100,
     {W32(0, 0x40), W32(8, 0x8D8), W32(0, 1)},
     {W8(0x200CF, 39), W8(0x200D0, 40)}},
    {"FalunSoft", "8671", kSoftReset, 0x20120, {W32(0, 0x40), W32(8, 0x800), W32(0, 1)}, {W32(0x20070, 3)}},
    {"FalunReboot", "8671", kResetWithReboot, 0x20120, {W32(0, 0x40)}, {W32(0x20070, 3)}},
    {"JastroSoft", "8673", kSoftReset, 0x20120, {W32(0, 0x40), W32(8, 0x800), W32(0, 1)}, {}},
    {"JastroReboot", "8673", kResetWithReboot, 0x20120, {W32(0, 0x40)}, {}},
};

INSTANTIATE_TEST_SUITE_P(, FamilyReset, testing::ValuesIn(kResets),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The routables of the engine families: routing index 1 and 2 are the engines, 3 the shared block.

struct tRouting {
  const char* model;
  // Address of the shared block, whose registers are four bytes apart.
  u32 sharedResources;
};

class EngineFamilyRoutables : public testing::TestWithParam<tRouting> {};

TEST_P(EngineFamilyRoutables, TakeOnlyTheirOwnSignals) {
  tOpenModule device(GetParam().model);
  // The indices just below and just above the valid range of 1 to 3.
  for (const u32 none : {0u, 4u}) {
    tStatus2 status;
    EXPECT_EQ(hosted::findRoutable(device.module.guid, none, status), nullptr) << none;
  }
  tStatus2 status;
  const std::set<u32> signals = {0, 1, 6, 7, 8, 9, 16, 17};
  for (const u32 index : {1u, 2u}) {
    iRoutableResource* const engine = hosted::findRoutable(device.module.guid, index, status);
    ASSERT_NE(engine, nullptr);
    // Tries all 32 values, so each engine must accept the eight in the set and refuse the other
    // 24.
    for (u32 signal = 0; signal < 32; ++signal) {
      // A new status for each signal keeps one refusal from being carried into the next call.
      tStatus2 own;
      engine->route(signal, 1, own);
      if (signals.contains(signal)) {
        EXPECT_EQ(own.getCode(), 0) << signal;
      } else {
        EXPECT_THAT(own, FailsAt(kBadSelector, "tVibrexTimingEngineRoutable", 82)) << signal;
      }
    }
  }
  EXPECT_THAT(device.board.writes(), IsEmpty()) << "an engine takes its routes with its task";

  iRoutableResource* const shared = hosted::findRoutable(device.module.guid, 3, status);
  ASSERT_NE(shared, nullptr);
  // Field 2 of register 10, then of register 11, which the block does not have.
  shared->route(0x1000000A, 5, status);
  EXPECT_EQ(status.getCode(), 0);
  shared->route(0x1000000B, 5, status);
  EXPECT_THAT(status, FailsAt(kBadSelector, "tResampTEsSharedResourcesRegMap", 71));
  // Value 5 in field 2, which starts at bit 4, gives 5 << 4 = 0x50, and register 10 lies at 10 * 4
  // = 0x28. As the only write since the open, it also shows that the refused register 11 wrote
  // nothing.
  EXPECT_THAT(device.board.writes(), ElementsAre(W32(GetParam().sharedResources + 0x28, 0x50)));
}

// A close that finds the routing node gone already drops the warning. Eskarel passes it on (eskarel_test.cpp).
TEST(EngineFamilyRouting, ACloseAfterTheNodeHasGoneIsClean) {
  for (const auto& [model, family] : {std::pair{"8671", tRoutingFamily::kFalun}, {"8673", tRoutingFamily::kJastro}}) {
    SCOPED_TRACE(model);
    tOpenModule device(model);
    tStatus2 status;
    // The removal has to succeed, or the close would find the node still there and the test would
    // prove nothing.
    removeRoutingDeviceNode(family, device.module.guid, status);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_EQ(device.close(), 0);
  }
}

// With these addresses the one expected write falls at 0x20328 on the 8671 and at 0x203A8 on the
// 8673.
INSTANTIATE_TEST_SUITE_P(, EngineFamilyRoutables, testing::Values(tRouting{"8671", 0x20300}, tRouting{"8673", 0x20380}),
                         [](const auto& info) { return std::string(info.param.model); });

}  // namespace
}  // namespace host
