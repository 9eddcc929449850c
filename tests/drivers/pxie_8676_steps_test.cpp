#include <qel/krx9/resource_names.h>

#include <cstring>

#include "bus/server/protocol.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/frequency_measurer.h"
#include "model/modules/resampling/pxie_8676_front_end.h"
#include "supervisors/calibration/tcxo_supervisor.h"
#include "tests/drivers/dynamic_signal_fixture.h"

// Each step of the self-test, the family's own control codes and the TCXO's wait, on every model that carries the
// 8676's FPGA. The steps that the driver base shares with all families are tested there.
namespace host {
namespace {

using namespace std::chrono_literals;
using nDriverControl::kSelfTest;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kReadFrontEndStatus = 76;
constexpr u32 kReadPowerSupplyFaults = 77;
constexpr u32 kMeasureTCXO = 0x101;

// Offsets in the FPGA.
constexpr u32 kIdentity = 0x000;
constexpr u32 kScratch = 0x00C;
constexpr u32 kSupplies = 0x060;
constexpr u32 kFrontEndStatus = 0x13C;
constexpr u32 kTimebaseMeasurer = 0x2A0;

struct tModel {
  const char* name;
  const char* driver;  // the file word of its errors
  u32 identification;  // what its FPGA must answer: product identifier, then model code
};

void PrintTo(const tModel& model, std::ostream* out) { *out << model.name; }

// The 8694 (2AI) is checked as the 8682 whose image it runs.
constexpr tModel kModels[] = {{"8676", "tPXIe_8676Driver", 0x3A588676},
                              {"8679", "tPXIe_8676Driver", 0x3A5E8679},
                              {"8682", "tPXIe_8676Driver", 0x3A618682},
                              {"0x3A71", "tPXIe_NextGenVibrexDriver", 0x3A618682}};

class Each8676Model : public testing::WithParamInterface<tModel>, public tDynamicSignalFixture {
 protected:
  Each8676Model() : tDynamicSignalFixture(GetParam().name) {
    EXPECT_EQ(open(), kSuccess);
    board.clearRecord();
  }

  u32& identification() { return board.get<model::tCommonBlock>().identification; }
  u32& frontEndStatus() { return board.get<model::tPXIe8676FrontEnd>().diagnostics; }
  u32& supplyFaults() { return board.get<model::tPowerSupplyMonitor>().faults; }
  model::tClocking& pll() { return board.get<model::tClocking>(); }
};

TEST_P(Each8676Model, EachStepOfTheSelfTestFailsAlone) {
  const tModel& m = GetParam();
  const auto failedTest = FailsAt(kSelfTestFailed, "tPXIe_VXDriver", 289);
  struct tRow {
    const char* step;
    std::function<void()> plant;
    testing::Matcher<tStatus2> answer;
  };
  const tRow rows[] = {
      {"a sound module", [] {}, FailsAt(kSuccess, "", 0)},
      {"another product", [&] { identification() ^= 0x00010000; }, failedTest},
      {"the product it is sold as", [&] { identification() = (0x3A71u << 16) | (m.identification & 0xFFFF); },
       failedTest},
      {"another model code", [&] { identification() ^= 0x1; }, failedTest},
      {"a sibling's model code", [&] { identification() = (m.identification & 0xFFFF0000) | 0x8692; }, failedTest},
      {"a scratch bit stuck at 0", [&] { board.stickLow(kModule + kScratch, model::bit(0)); }, failedTest},
      {"a scratch bit stuck at 1", [&] { board.stickHigh(kModule + kScratch, model::bit(30)); }, failedTest},
      {"converter fault 0", [&] { frontEndStatus() = 1; }, FailsAt(kConverterFault, m.driver, 85)},
      {"converter fault 1", [&] { frontEndStatus() = 2; }, FailsAt(kConverterFault, m.driver, 85)},
      {"other front-end status", [&] { frontEndStatus() = 0xFFFFFFFC; }, FailsAt(kSuccess, "", 0)},
      {"a supply fault", [&] { supplyFaults() = 1; }, FailsAt(kPowerSupplyFault, m.driver, 86)},
      {"the last supply fault", [&] { supplyFaults() = 0x80000000; }, FailsAt(kPowerSupplyFault, m.driver, 86)},
      {"the converters are looked at before the supplies",
       [&] {
         frontEndStatus() = 1;
         supplyFaults() = 1;
       },
       FailsAt(kConverterFault, m.driver, 85)},
      // The PLL keeps what it has latched, so this comes last.
      {"PLL flag 0x800", [&] { pll().fail(model::tClocking::kFaultBit6); },
       FailsAt(-201507, "tResamplingVibrex_PLLPrimitive", 453)},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.step);
    identification() = m.identification;
    frontEndStatus() = 0;
    supplyFaults() = 0;
    board.unstick(kModule + kScratch);
    row.plant();
    board.clearRecord();
    EXPECT_THAT(control(kSelfTest), row.answer);
  }
}

// The scratch register is walked only in an FPGA that has answered with the right identity.
TEST_P(Each8676Model, AWrongIdentityLeavesTheScratchRegisterAlone) {
  for (const u32 flipped : {0x00010000u, 0x1u}) {
    SCOPED_TRACE(flipped);
    identification() = GetParam().identification ^ flipped;
    board.clearRecord();
    control(kSelfTest);
    EXPECT_THAT(board.accesses({kModule + kIdentity, 4}), ElementsAre(R32(0)));
    EXPECT_THAT(board.accesses({kModule + kScratch, 4}), IsEmpty());
  }
}

TEST_P(Each8676Model, TheFrontEndStatusIsReadIntoABlockOfAWord) {
  frontEndStatus() = 0x80000003;
  for (const size_t size : {0, 3}) {
    board.clearRecord();
    EXPECT_THAT(control(kReadFrontEndStatus, {}, size), FailsAt(kBadState, GetParam().driver, 171)) << size;
    EXPECT_THAT(board.accesses(), IsEmpty());
  }
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 4), kSuccess);
  EXPECT_EQ(reply, packed(0x80000003u));
  EXPECT_THAT(board.accesses(), ElementsAre(R32(kModule + kFrontEndStatus)));
}

TEST_P(Each8676Model, SupplyFaultsAreClearedOnlyWhenAskedAndReportedAsTheyWere) {
  const char* const driver = GetParam().driver;
  struct tRow {
    std::vector<u8> in;
    size_t outSize;
    testing::Matcher<tStatus2> answer;
  };
  const tRow refused[] = {{{}, 4, FailsAt(kBadState, driver, 178)},
                          {{1, 0, 0}, 4, FailsAt(kBadState, driver, 178)},
                          {packed(1u), 0, FailsAt(kBadState, driver, 171)},
                          {packed(1u), 3, FailsAt(kBadState, driver, 171)}};
  supplyFaults() = 0x12;
  for (const tRow& row : refused) {
    board.clearRecord();
    EXPECT_THAT(control(kReadPowerSupplyFaults, row.in, row.outSize), row.answer);
    EXPECT_THAT(board.accesses(), IsEmpty());
  }

  for (const u32 flag : {0u, 2u, 1u}) {
    SCOPED_TRACE(flag);
    supplyFaults() = 0x12;
    board.clearRecord();
    EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(flag), 4), kSuccess);
    EXPECT_EQ(reply, packed(0x12u));
    if (flag == 0) {
      EXPECT_THAT(board.accesses(), ElementsAre(R32(kModule + kSupplies)));
    } else {
      EXPECT_THAT(board.accesses(), ElementsAre(R32(kModule + kSupplies), W32(kModule + kSupplies, 4)));
    }
  }
  EXPECT_EQ(supplyFaults(), 0u);
}

// The loaded image's version, then the oldest that it stands in for, each read afresh.
TEST_P(Each8676Model, TheFPGAVersionsAreReadFromTheirOwnRegisters) {
  auto& common = board.get<model::tCommonBlock>();
  common.version = 0x22051809;
  common.oldestCompatibleVersion = 0x21010100;
  EXPECT_EQ(codeOf(nDriverControl::kGetFPGAVersions, {}, 12), kSuccess);
  EXPECT_EQ(tBytes(reply.begin(), reply.begin() + 8), packed(0x22051809u, 0x21010100u));
  EXPECT_THAT(board.accesses({kModule, 0x10}), ElementsAre(R32(4), R32(8)));
}

// The register-access server takes a hundred codes; the driver base the codes on either side.
TEST_P(Each8676Model, TheServerTakesAHundredCodes) {
  using nRegisterAccess::kGetProtocolVersion;
  EXPECT_EQ(codeOf(kGetProtocolVersion, {}, 4), kSuccess);
  EXPECT_EQ(reply, packed(u32{nRegisterAccess::kProtocolVersion}));
  EXPECT_EQ(codeOf(kGetProtocolVersion + 99), kSuccess);
  EXPECT_THAT(control(kGetProtocolVersion + 100), FailsAt(kNotSupported, "tPXIe_VXDriver", 431));
  EXPECT_THAT(control(kGetProtocolVersion - 1), FailsAt(kNotSupported, "tPXIe_VXDriver", 431));
}

// Each phase of a measurement waits a second at most for the counter.
TEST_P(Each8676Model, TheTCXOsCounterMayStayBusyForASecond) {
  tTask task;
  tResamplingVibrex_TCXOSettings settings;
  settings.identifier = module.identifier("TimebaseCal");
  iPrimitiveSupervisor* const tcxo =
      addSupervisor(task, "tResamplingVibrex_TCXOSupervisor", "tResamplingVibrex_TCXOSettings", settings, status);
  ASSERT_EQ(goTo(task, kReserved).getCode(), kSuccess);
  auto& measurer = board.get<model::tFrequencyMeasurer>();
  measurer.count = 0x123456;

  for (const auto& [gate, answer] : {std::pair{990ms, kSuccess}, {1010ms, kHardwareTimeout}}) {
    measurer.gateTime = gate;
    EXPECT_EQ(ask(tcxo, kMeasureTCXO, {}, 4), answer) << gate.count();
    EXPECT_EQ(reply, packed(answer == kSuccess ? 0x123456u : 0u)) << "a failed measurement answers 0";
  }

  // A measurement still running is stopped first, and that wait has its own second.
  measurer.gateTime = 100us;
  model::tTimer release{board.schedule()};
  for (const auto& [busy, answer] : {std::pair{990ms, kSuccess}, {1010ms, kHardwareTimeout}}) {
    board.stickHigh(kModule + kTimebaseMeasurer, model::bit(0));
    release.once(busy, [&] { board.unstick(kModule + kTimebaseMeasurer); });
    tStatus2 own;
    reply.assign(4, 0);
    tDelegatingControlParameterBlock out(reply.data(), 4);
    tcxo->control(kMeasureTCXO, nullptr, &out, own);
    if (answer == kSuccess) {
      EXPECT_THAT(own, FailsAt(kSuccess, "", 0));
      EXPECT_EQ(reply, packed(0x123456u));
    } else {
      EXPECT_THAT(own, FailsAt(kHardwareTimeout, "tHardwarePollingTimer", 62));
    }
    hosted::settle();
  }
}

INSTANTIATE_TEST_SUITE_P(, Each8676Model, testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string("m") + info.param.name; });

// The later products have no self-test of their own.
class NextGenWithoutSelfTest : public testing::WithParamInterface<const char*>, public tDynamicSignalFixture {
 protected:
  NextGenWithoutSelfTest() : tDynamicSignalFixture(GetParam()) { EXPECT_EQ(open(), kSuccess); }
};

TEST_P(NextGenWithoutSelfTest, IsRefused) {
  board.clearRecord();
  EXPECT_THAT(control(kSelfTest), FailsAt(kBadState, "tPXIe_NextGenVibrexDriver", 439));
  EXPECT_THAT(board.accesses({kModule + kIdentity, 0x10}), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, NextGenWithoutSelfTest, testing::Values("8692", "0x3A74", "0x3A77"));

// A simulated module passes without a register being read, whether or not its product has a self-test.
class Simulated8676Model : public testing::WithParamInterface<const char*>, public tDynamicSignalFixture {
 protected:
  Simulated8676Model() : tDynamicSignalFixture(GetParam(), true) { EXPECT_EQ(open(), kSuccess); }
};

TEST_P(Simulated8676Model, PassesTheSelfTestUntouched) {
  board.clearRecord();
  EXPECT_THAT(control(kSelfTest), FailsAt(kSuccess, "", 0));
  EXPECT_THAT(board.accesses(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, Simulated8676Model, testing::Values("8676", "8679", "8682", "0x3A71", "8692", "0x3A77"));

// A simulated module's stream circuits report the size that the capability record gives: 4092 for the inputs, the
// internal stream's circuit among them, and 4 x 1023 for the outputs.
struct tPresets {
  const char* model;
  std::vector<u32> circuits;  // offsets in the FPGA
};

void PrintTo(const tPresets& presets, std::ostream* out) { *out << presets.model; }

const tPresets kPresets[] = {{"8676", {0x4000, 0x6000, 0xC000, 0x8000, 0xA000}},
                             {"8682", {0x4000, 0x6000, 0xC000, 0x8000, 0xA000}},
                             {"0x3A71", {0x4000, 0x6000, 0xC000}},
                             {"8692", {0x4000, 0x6000, 0xC000}}};

class SimulatedPresets : public testing::WithParamInterface<tPresets>, public tDynamicSignalFixture {
 protected:
  SimulatedPresets() : tDynamicSignalFixture(GetParam().model, true) {}
};

// What the driver reads there stands in memory of its own, which the DMA window's record shows.
TEST_P(SimulatedPresets, EachStreamCircuitIsGivenItsSize) {
  ASSERT_EQ(open(), kSuccess);
  const u64 dmaWindow = hosted::recordOf(get<iMappedIOResource>(nResourceNames::kDMAMappedIO)).address;
  const auto* const fpga = reinterpret_cast<const u8*>(dmaWindow - 0x4000 + kModule);
  for (const u32 circuit : GetParam().circuits) {
    u32 size = 0;
    std::memcpy(&size, fpga + circuit + 0x814, sizeof size);
    EXPECT_EQ(size, 4092u) << std::hex << circuit;
  }
}

INSTANTIATE_TEST_SUITE_P(, SimulatedPresets, testing::ValuesIn(kPresets),
                         [](const auto& info) { return std::string("m") + info.param.model; });

}  // namespace
}  // namespace host
