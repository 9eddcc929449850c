#include <ranges>
#include <sstream>

#include "bus/server/protocol.h"
#include "drivers/resampling/engine_driver.h"
#include "model/modules/common_block.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/pxie_8676_front_end.h"
#include "model/serial/spi_flash.h"
#include "platform/hosted/routing/routing.h"
#include "regmaps/modules/pxie8676_by_id/top.h"
#include "tests/drivers/dynamic_signal_fixture.h"
#include "tests/support/recording_bus.h"
#include "tests/support/wire.h"

// The two drivers of the 8676's FPGA: what they share, and what each publishes to user-mode tools.
namespace host {
namespace {

using namespace nDriverControl;
using namespace nRegisterAccess;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kWholeRegister = 0x80000000;
constexpr u32 kReadView = 0x40000000;

class tFPGAFixture : public tDynamicSignalFixture {
 protected:
  explicit tFPGAFixture(std::string_view model) : tDynamicSignalFixture(model) { EXPECT_EQ(open(), kSuccess); }

  std::vector<std::string> list(u32 code) {
    EXPECT_EQ(codeOf(code, {}, 0x2000), kSuccess);
    std::istringstream text(std::string(reply.begin() + 4, reply.begin() + 4 + (reply[0] | reply[1] << 8)));
    std::vector<std::string> names;
    for (std::string name; std::getline(text, name, '\t');) names.push_back(name);
    return names;
  }

  // Each answers whether the server took the request, which must then have reached this very register.
  bool writeByName(const std::string& map, u32 id, u32 offset) {
    board.clearRecord();
    if (codeOf(kWriteField, wire(map, id, 0, kForce)) != kSuccess) return false;
    EXPECT_THAT(board.writes(), ElementsAre(W32(kModule + offset, 0))) << map;
    return true;
  }
  bool readByName(const std::string& map, u32 id, u32 offset) {
    board.clearRecord();
    if (codeOf(kReadField, wire(map, id, 0), 4) != kSuccess) return false;
    if (!board.accesses().empty()) {  // a write-only register answers from its cache
      EXPECT_THAT(board.accesses(), ElementsAre(R32(kModule + offset))) << map;
    }
    return true;
  }
};

class Either8676Driver : public testing::WithParamInterface<const char*>, public tFPGAFixture {
 protected:
  Either8676Driver() : tFPGAFixture(GetParam()) {}
};

TEST_P(Either8676Driver, ReportsTheFaultsOfItsConvertersAndSupplies) {
  board.get<model::tPXIe8676FrontEnd>().diagnostics = 0x102;
  board.get<model::tPowerSupplyMonitor>().faults = 0x10;
  EXPECT_EQ(codeOf(kSelfTest), kConverterFault);
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 3), kBadState);
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 4), kSuccess);
  EXPECT_EQ(reply, packed(u32{0x102}));

  board.get<model::tPXIe8676FrontEnd>().diagnostics = 0x100;
  for (const u32 clear : {0, 1}) {
    EXPECT_EQ(codeOf(kSelfTest), kPowerSupplyFault);
    EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(clear), 4), kSuccess);
    EXPECT_EQ(reply, packed(u32{0x10}));
  }
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);

  board.stickLow(kModule + 0x0C, model::bit(7));
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
  board.unstick(kModule + 0x0C);
  board.get<model::tCommonBlock>().identification ^= 1;
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
}

TEST_P(Either8676Driver, StartsItsPLLOnTheBackplaneClock) {
  EXPECT_EQ(codeOf(kConfigurePLL, packed(u32{0x123})), kSuccess);
  EXPECT_TRUE(board.get<model::tClocking>().usesBackplaneClock());
}

TEST_P(Either8676Driver, ReachesNoRegisterWhileClosed) {
  const std::vector<std::string> names = list(kListRegisterMaps);
  ASSERT_EQ(close(), kSuccess);
  board.clearRecord();
  EXPECT_THAT(list(kListRegisterMaps), IsEmpty());
  EXPECT_THAT(list(kListMemories), IsEmpty());
  EXPECT_EQ(codeOf(kReadFrontEndStatus), kBadState);
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 4), kBadPointer);
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(u32{1}), 4), kBadPointer);
  control(kGetFPGAVersions, {}, 16);
  EXPECT_THAT(board.accesses(), IsEmpty());

  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(list(kListRegisterMaps), names);
}

INSTANTIATE_TEST_SUITE_P(, Either8676Driver, testing::Values("8679", "0x3A71"));

class Published8676 : public tFPGAFixture {
 protected:
  Published8676() : tFPGAFixture("8676") {}
};

TEST_F(Published8676, EveryMapIsListedAndReachedByName) {
  std::map<std::string, u32> bases = {
      {"tQelCommonRegMap", 0x000},
      {"tFlashControlRegMap", 0x010},
      {"tTempSensorInterfaceRegMap", 0x020},
      {"tExpandedFrontPanelLedsRegMap", 0x030},
      {"tClockingControlRegMap", 0x040},
      {"tPowerSupplyHandlersRegMap", 0x060},
      {"tHandlePxieClk100PassFetsRegMap", 0x070},
      {"tChanErrorRegsRegMap", 0x080},
      {"tPXIe8676AnalogInterfaceRegMap", 0x100},
      {"tFpgaHealthMonitorRegMap", 0x1A0},
      {"tTedsRegMap", 0x200},
      {"tTimebaseFreqMeasurerRegMap", 0x2A0},
      {"tPXIe8676RawDataFifoAdapterRegMap", 0x4A0},
      {"tResampTEsSharedResourcesRegMap", 0xB00},
      {"tFifoAdaptersRegMap", 0xD00},
  };
  const std::tuple<std::string, u32, u32> pairs[] = {
      {"tResampTEsDspSynchronizerRegMap_AI", 0xA00, 0xA40},
      {"tResampTEsDspSynchronizerRegMap_AO", 0xA80, 0xAC0},
      {"tResampTEsTaskManagerRegMap_AI", 0x800, 0x880},
      {"tResampTEsTaskManagerRegMap_AO", 0x900, 0x980},
      {"tSingleFifoAdapterRegMap_AI", 0xC00, 0xC80},
      {"tSingleFifoAdapterRegMap_AO", 0xD80, 0xE00},
      {"tPuretoneGeneratorRegMap_", 0x1100, 0x1400},
      {"tPuretoneGeneratorPhaseIncrementsRegMap_", 0x1200, 0x1500},
      {"tPuretoneGeneratorInitialPhaseIncrementsRegMap_", 0x1280, 0x1580},
      {"tPuretoneGeneratorPidCoefficientsRegMap_", 0x1300, 0x1600},
      {"tPuretoneGeneratorPidStatusRegMap_", 0x1150, 0x1450},
      {"tPuretoneTaskManagerRegMap_", 0x1000, 0x1080},
      {"tPuretoneStreamMuxRegMap_", 0x1380, 0x1680},
  };
  for (const auto& [name, first, second] : pairs) bases.insert({{name + "0", first}, {name + "1", second}});
  EXPECT_THAT(list(kListRegisterMaps),
              testing::UnorderedElementsAreArray(std::views::keys(bases).begin(), std::views::keys(bases).end()));

  for (const auto& [name, base] : bases) {
    const bool isOwnBlock = name.starts_with("tPXIe8676") || name.starts_with("tExpanded");
    const std::string map = name + (isOwnBlock ? "_Ver1.1.0f1" : "_Ver9.1.0f0");
    int written = 0;
    int read = 0;
    for (u32 offset = 0; offset < 0x10; offset += 4) {
      written += writeByName(map, kWholeRegister | offset, base + offset);
      read += readByName(map, kWholeRegister | offset, base + offset);
      read += readByName(map, kWholeRegister | kReadView | offset, base + offset);
    }
    EXPECT_GT(read, 0) << name;
    EXPECT_TRUE(written > 0 || name == "tFpgaHealthMonitorRegMap") << name;
  }
}

class NextGen : public tFPGAFixture {
 protected:
  NextGen() : tFPGAFixture("8692") {}
};

TEST_F(NextGen, EveryBlockIsListedAndReachedByName) {
  tRecordingBus bus;
  tPXIe8676RegMap top(bus, status);
  std::vector<std::string> names;
  for (const tMapInstance& instance : top.getInstances()) {
    const std::string& name = names.emplace_back(std::string(top.getName()) + "_" + instance.name);
    int reached = 0;
    for (const auto* record : instance.map->getRecords()) {
      const auto& row = record->getRow();
      const u32 offset = instance.map->window.addressOf(row.places[0].offset);
      reached += writeByName(name, kWholeRegister | row.key, offset);
      reached += readByName(name, kWholeRegister | row.key, offset);
    }
    EXPECT_GT(reached, 0) << name;
  }
  EXPECT_EQ(names.size(), 53u);
  EXPECT_THAT(list(kListRegisterMaps), testing::UnorderedElementsAreArray(names));
}

TEST_F(NextGen, ToolsReachTheFlashAndItsCalibrationRecords) {
  EXPECT_THAT(list(kListMemories), ElementsAre("PXIeNextGenVibrexFLASHEEPROM"));
  EXPECT_THAT(list(kListStorageMaps), ElementsAre("ExtCalA", "ExtCalB", "SelfCalA", "SelfCalB"));

  // Each section has a sector of its own.
  constexpr u32 kTemperature = 10;
  u8 first = 1;
  for (const auto& [section, address] :
       {std::pair{"SelfCalA", 0x8000u}, {"SelfCalB", 0x9000u}, {"ExtCalA", 0xA000u}, {"ExtCalB", 0xB000u}}) {
    SCOPED_TRACE(section);
    const std::string map = std::string(section) + "_Ver1.0.0d0";
    const tBytes value = {first, 2, 3, 4};
    ++first;
    EXPECT_EQ(codeOf(kSetElements, wire(map, kTemperature, 1, 4, value, kSetOnly)), kSuccess);
    EXPECT_EQ(codeOf(kFlushStorageMap, wire(map, 0)), kSuccess);
    EXPECT_EQ(board.get<model::tSPIFlash>().contents(address + kTemperature, 4), value);
    EXPECT_EQ(codeOf(kReadMemory, wire("PXIeNextGenVibrexFLASHEEPROM", address + kTemperature, 4, 0), 4), kSuccess);
    EXPECT_EQ(reply, value);
  }
}

TEST_F(NextGen, AModelWithoutASelfTestSaysSoAndHasNoOutputsToRoute) {
  EXPECT_EQ(codeOf(kSelfTest), kBadState);
  EXPECT_NE(hosted::findRoutable(module.guid, 2, status), nullptr);
  EXPECT_NE(hosted::findRoutable(module.guid, 5, status), nullptr);
  EXPECT_EQ(hosted::findRoutable(module.guid, 3, status), nullptr);
}

}  // namespace
}  // namespace host
