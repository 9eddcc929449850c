/*
 * Sends control requests to the drivers for the 8676 family and compares the replies with the
 * state of a modelled board. A common fixture opens the module and offers helpers that list
 * published names and that read or write a register by map name, checking the bus accesses this
 * causes. On top of it, a parameterised suite covers fault reports, clocking and the closed state
 * for two models, and two further fixtures check published register maps, flash access and
 * routing. The helpers clear the board's access record before each request, so what they compare
 * belongs to that request alone.
 */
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

// The framework's numbers for the family's own driver codes, as it sends them.
constexpr u32 kReadFrontEndStatus = 76;
constexpr u32 kReadPowerSupplyFaults = 77;
constexpr u32 kConfigurePLL = 80;

using namespace nDriverControl;
using namespace nRegisterAccess;
using testing::ElementsAre;
using testing::IsEmpty;

// Flags in the top bits of a register id, combined with the register's offset or key. Offset 4
// gives 0x80000004 for the whole register and 0xC0000004 when the read view is asked for as well.
constexpr u32 kWholeRegister = 0x80000000;
constexpr u32 kReadView = 0x40000000;

class tFPGAFixture : public tDynamicSignalFixture {
 protected:
  // A constructor cannot use the ASSERT macros, as they return a value-less result, so a failed
  // open is recorded here and the test body still runs.
  explicit tFPGAFixture(std::string_view model) : tDynamicSignalFixture(model) { EXPECT_EQ(open(), kSuccess); }

  std::vector<std::string> list(u32 code) {
    EXPECT_EQ(codeOf(code, {}, 0x2000), kSuccess);
    // The reply starts with a 4-byte header whose first two bytes hold the text length, low byte
    // first: 0x34, 0x12 means 0x1234 bytes. The names follow from byte 4, separated by tabs. A
    // length of zero gives an empty list, and a tab after the last name adds no empty entry.
    std::istringstream text(std::string(reply.begin() + 4, reply.begin() + 4 + (reply[0] | reply[1] << 8)));
    std::vector<std::string> names;
    for (std::string name; std::getline(text, name, '\t');) names.push_back(name);
    return names;
  }

  // Each answers whether the server took the request, which must then have reached this very register.
  bool writeByName(const std::string& map, u32 id, u32 offset) {
    board.clearRecord();
    // A refused request is no test failure in itself. The callers probe ids that a map may not
    // have, and count the answers that come back true.
    if (codeOf(kWriteField, wire(map, id, 0, kForce)) != kSuccess) return false;
    // Exactly one write is allowed, of zero and at the absolute address, so a stray extra access
    // fails as surely as a wrong address.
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

// The fixture already derives from a gtest test class, so only the parameter interface is added.
// GetParam is static and its value is set before construction, so it can be handed to the base
// constructor.
class Either8676Driver : public testing::WithParamInterface<const char*>, public tFPGAFixture {
 protected:
  Either8676Driver() : tFPGAFixture(GetParam()) {}
};

TEST_P(Either8676Driver, ReportsTheFaultsOfItsConvertersAndSupplies) {
  // Both kinds of fault are present at first, and the converter fault must win. Later 0x102 drops
  // to 0x100: bit 8 alone no longer counts as a converter fault, which lets the supply fault show.
  board.get<model::tPXIe8676FrontEnd>().diagnostics = 0x102;
  board.get<model::tPowerSupplyMonitor>().faults = 0x10;
  EXPECT_EQ(codeOf(kSelfTest), kConverterFault);
  // The status takes four bytes, so room for three is refused rather than filled in part.
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 3), kBadState);
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 4), kSuccess);
  EXPECT_EQ(reply, packed(u32{0x102}));

  board.get<model::tPXIe8676FrontEnd>().diagnostics = 0x100;
  // The first pass reads without clearing, so the second self-test must still see the fault. The
  // second pass clears, yet its reply still carries the old 0x10. Only the self-test after the
  // loop succeeds.
  for (const u32 clear : {0, 1}) {
    EXPECT_EQ(codeOf(kSelfTest), kPowerSupplyFault);
    EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(clear), 4), kSuccess);
    EXPECT_EQ(reply, packed(u32{0x10}));
  }
  EXPECT_EQ(codeOf(kSelfTest), kSuccess);

  // With the supply fault gone, a register bit that cannot be set is the only thing left to fail
  // the self-test.
  board.stickLow(kModule + 0x0C, model::bit(7));
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
  // The bit is released first, so that the next failure can come only from the changed
  // identification.
  board.unstick(kModule + 0x0C);
  board.get<model::tCommonBlock>().identification ^= 1;
  EXPECT_EQ(codeOf(kSelfTest), kSelfTestFailed);
}

TEST_P(Either8676Driver, StartsItsPLLOnTheBackplaneClock) {
  EXPECT_EQ(codeOf(kConfigurePLL, packed(u32{0x123})), kSuccess);
  EXPECT_TRUE(board.get<model::tClocking>().usesBackplaneClock());
}

TEST_P(Either8676Driver, ReachesNoRegisterWhileClosed) {
  // Taken while the module is open, to be compared with the list after reopening.
  const std::vector<std::string> names = list(kListRegisterMaps);
  ASSERT_EQ(close(), kSuccess);
  board.clearRecord();
  // The list requests themselves still succeed on a closed module, as the helper expects; they
  // just name nothing.
  EXPECT_THAT(list(kListRegisterMaps), IsEmpty());
  EXPECT_THAT(list(kListMemories), IsEmpty());
  // The size of the output is judged before the closed state: without room for the status the
  // answer is kBadState, as on an open module, and with four bytes it becomes kBadPointer.
  EXPECT_EQ(codeOf(kReadFrontEndStatus), kBadState);
  EXPECT_EQ(codeOf(kReadFrontEndStatus, {}, 4), kBadPointer);
  EXPECT_EQ(codeOf(kReadPowerSupplyFaults, packed(u32{1}), 4), kBadPointer);
  // The result is left unchecked on purpose of the next line: what counts is that the request
  // causes no register access.
  control(kGetFPGAVersions, {}, 16);
  EXPECT_THAT(board.accesses(), IsEmpty());

  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(list(kListRegisterMaps), names);
}

// The three parameterised tests above run once for each of these model strings, six runs in all.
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
  // Blocks that exist twice, with the base of each instance. The instance number is appended to
  // the name below, so tResampTEsTaskManagerRegMap_AI yields ..._AI0 at 0x800 and ..._AI1 at
  // 0x880.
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
    // The maps carry one of two version suffixes, and a request must name the map with its suffix
    // although the list shows the name without it.
    const bool isOwnBlock = name.starts_with("tPXIe8676") || name.starts_with("tExpanded");
    const std::string map = name + (isOwnBlock ? "_Ver1.1.0f1" : "_Ver9.1.0f0");
    int written = 0;
    int read = 0;
    // Only the first four words of each map are tried. The id holds the offset within the map,
    // while the access must appear at base plus offset: offset 8 of tClockingControlRegMap has to
    // reach 0x48.
    for (u32 offset = 0; offset < 0x10; offset += 4) {
      written += writeByName(map, kWholeRegister | offset, base + offset);
      read += readByName(map, kWholeRegister | offset, base + offset);
      read += readByName(map, kWholeRegister | kReadView | offset, base + offset);
    }
    EXPECT_GT(read, 0) << name;
    // Each map must accept a write somewhere in those words, except the health monitor, which may
    // refuse them all.
    EXPECT_TRUE(written > 0 || name == "tFpgaHealthMonitorRegMap") << name;
  }
}

class NextGen : public tFPGAFixture {
 protected:
  NextGen() : tFPGAFixture("8692") {}
};

TEST_F(NextGen, EveryBlockIsListedAndReachedByName) {
  // The FPGA's blocks in the top map's order, with their bases and windows.
  struct tBlock {
    const char* name;
    u32 base;
    u32 size;
  };
  // Keep the rows in this order. The published list is compared regardless of order, but the loop
  // below pairs row n with instance n of the top map. The order is not by address: the second
  // generator at 0x1400 comes before the first PID status at 0x1150.
  constexpr tBlock kBlocks[] = {
      {"FlashControl_FlashControlRegMap", 0x10, 0x10},
      {"TempSensorInterface_TempSensorInterfaceRegMap", 0x20, 0x10},
      {"ExpandedFrontPanelLeds_ExpandedFrontPanelLedsRegMap", 0x30, 0xC},
      {"ClockingControl_ClockingControlRegMap", 0x40, 0x20},
      {"PowerSupplyHandlers_PowerSupplyHandlersRegMap", 0x60, 0x4},
      {"HandlePxieClk100PassFets_HandlePxieClk100PassFetsRegMap", 0x70, 0x4},
      {"ChanErrorRegs_ChanErrorRegsRegMap", 0x80, 0x24},
      {"Pxie8676PoscControlRegMap_Pxie8676PoscControlRegMap", 0xB0, 0x10},
      {"AnalogInterface_PXIe8676AnalogInterfaceRegMap", 0x100, 0x80},
      {"FpgaHealthMonitor_FpgaHealthMonitorRegMap", 0x1A0, 0x4},
      {"Teds_TedsRegMap", 0x200, 0x8C},
      {"TimebaseFreqMeasurer_TimebaseFreqMeasurerRegMap", 0x2A0, 0x8},
      {"AD7768SwInterface0_AD7768SwInterfaceRegMap", 0x2B0, 0x50},
      {"AD7768SwInterface1_AD7768SwInterfaceRegMap", 0x300, 0x50},
      {"AD7768SwInterface2_AD7768SwInterfaceRegMap", 0x350, 0x50},
      {"PXIe8676DacSwInterface0_PXIe8676DacSwInterfaceRegMap", 0x3A0, 0x20},
      {"PXIe8676DacSwInterface1_PXIe8676DacSwInterfaceRegMap", 0x3C0, 0x20},
      {"PXIe8676RawDataFifoAdapter_PXIe8676RawDataFifoAdapterRegMap", 0x4A0, 0x20},
      {"AiTaskManager0_ResampTEsTaskManagerRegMap", 0x800, 0x58},
      {"AiTaskManager1_ResampTEsTaskManagerRegMap", 0x880, 0x58},
      {"AoTaskManager0_ResampTEsTaskManagerRegMap", 0x900, 0x58},
      {"AoTaskManager1_ResampTEsTaskManagerRegMap", 0x980, 0x58},
      {"AiDspSynchronizer0_ResampTEsDspSynchronizerRegMap", 0xA00, 0x28},
      {"AiDspSynchronizer1_ResampTEsDspSynchronizerRegMap", 0xA40, 0x28},
      {"AoDspSynchronizer0_ResampTEsDspSynchronizerRegMap", 0xA80, 0x28},
      {"AoDspSynchronizer1_ResampTEsDspSynchronizerRegMap", 0xAC0, 0x28},
      {"TaskManagerSharedResources_ResampTEsSharedResourcesRegMap", 0xB00, 0x2C},
      {"AiFifoAdapters_FifoAdaptersRegMap", 0xB80, 0xC},
      {"AiSingleFifoAdapter0_SingleFifoAdapterRegMap", 0xC00, 0x28},
      {"AiSingleFifoAdapter1_SingleFifoAdapterRegMap", 0xC80, 0x28},
      {"AoFifoAdapters_FifoAdaptersRegMap", 0xD00, 0xC},
      {"AoSingleFifoAdapter0_SingleFifoAdapterRegMap", 0xD80, 0x28},
      {"AoSingleFifoAdapter1_SingleFifoAdapterRegMap", 0xE00, 0x28},
      {"PuretoneTaskManager0_PuretoneTaskManagerRegMap", 0x1000, 0x80},
      {"PuretoneTaskManager1_PuretoneTaskManagerRegMap", 0x1080, 0x80},
      {"PuretoneGenerator0_PuretoneGeneratorRegMap", 0x1100, 0x50},
      {"PuretoneGenerator1_PuretoneGeneratorRegMap", 0x1400, 0x50},
      {"PuretoneGeneratorPidStatus0_PuretoneGeneratorPidStatusRegMap", 0x1150, 0x2C},
      {"PuretoneGeneratorPidStatus1_PuretoneGeneratorPidStatusRegMap", 0x1450, 0x2C},
      {"PuretoneGeneratorPhaseIncrements0_PuretoneGeneratorPhaseIncrementsRegMap", 0x1200, 0x78},
      {"PuretoneGeneratorPhaseIncrements1_PuretoneGeneratorPhaseIncrementsRegMap", 0x1500, 0x78},
      {"PuretoneGeneratorInitialPhaseIncrements0_PuretoneGeneratorInitialPhaseIncrementsRegMap", 0x1280, 0x78},
      {"PuretoneGeneratorInitialPhaseIncrements1_PuretoneGeneratorInitialPhaseIncrementsRegMap", 0x1580, 0x78},
      {"PuretoneGeneratorPidCoefficients0_PuretoneGeneratorPidCoefficientsRegMap", 0x1300, 0x5C},
      {"PuretoneGeneratorPidCoefficients1_PuretoneGeneratorPidCoefficientsRegMap", 0x1600, 0x5C},
      {"PuretoneGeneratorStreamMux0_PuretoneStreamMuxRegMap", 0x1380, 0x18},
      {"PuretoneGeneratorStreamMux1_PuretoneStreamMuxRegMap", 0x1680, 0x18},
      {"AiStreamCircuit0_StreamCircuitRegMap", 0x4000, 0x2000},
      {"AiStreamCircuit1_StreamCircuitRegMap", 0x6000, 0x2000},
      {"AoStreamCircuit0_StreamCircuitRegMap", 0x8000, 0x2000},
      {"AoStreamCircuit1_StreamCircuitRegMap", 0xA000, 0x2000},
      {"RawDataStreamCircuit_StreamCircuitRegMap", 0xC000, 0x2000},
      {"QelCommon_QelCommonRegMap", 0x0, 0x10},
  };
  std::vector<std::string> names;
  for (const tBlock& block : kBlocks) names.push_back(std::string("PXIe8676RegMap_") + block.name);
  EXPECT_THAT(list(kListRegisterMaps), testing::UnorderedElementsAreArray(names));

  // This top map is built on a separate recording bus and serves only to enumerate instances and
  // records. The requests below still go through the driver to the board.
  tRecordingBus bus;
  tPXIe8676RegMap top(bus, status);
  const auto instances = top.getInstances();
  // Stops the test on a differing count, since the loop indexes both sequences with the same n.
  ASSERT_EQ(instances.size(), std::size(kBlocks));
  for (size_t n = 0; n < std::size(kBlocks); ++n) {
    const tBlock& block = kBlocks[n];
    SCOPED_TRACE(block.name);
    EXPECT_EQ(std::string(top.getName()) + "_" + instances[n].name, names[n]);
    int reached = 0;
    for (const auto* record : instances[n].map->getRecords()) {
      const u32 offset = record->getRow().places[0].offset;
      // Record offsets are relative to the block, and the window bounds them: with a size of 0x4,
      // only a record at an offset below 4 is tried.
      if (offset >= block.size) continue;  // past the block's window
      // The id uses the record's key, while the expected address uses the offset of its first
      // place. A record at offset 8 of the analog interface must show up at 0x108.
      reached += writeByName(names[n], kWholeRegister | record->getRow().key, block.base + offset);
      reached += readByName(names[n], kWholeRegister | record->getRow().key, block.base + offset);
    }
    EXPECT_GT(reached, 0);
  }
}

TEST_F(NextGen, ToolsReachTheFlashAndItsCalibrationRecords) {
  EXPECT_THAT(list(kListMemories), ElementsAre("PXIeNextGenVibrexFLASHEEPROM"));
  EXPECT_THAT(list(kListStorageMaps), ElementsAre("ExtCalA", "ExtCalB", "SelfCalA", "SelfCalB"));

  // Each section has a sector of its own.
  constexpr u32 kTemperature = 10;
  // The first byte differs from section to section, from 1 to 4, so data that landed in another
  // section's sector would not match.
  u8 first = 1;
  for (const auto& [section, address] :
       {std::pair{"SelfCalA", 0x8000u}, {"SelfCalB", 0x9000u}, {"ExtCalA", 0xA000u}, {"ExtCalB", 0xB000u}}) {
    SCOPED_TRACE(section);
    const std::string map = std::string(section) + "_Ver1.0.0d0";
    const tBytes value = {first, 2, 3, 4};
    ++first;
    EXPECT_EQ(codeOf(kSetElements, wire(map, kTemperature, 1, 4, value, kSetOnly)), kSuccess);
    // Setting the element and flushing the map are separate requests, and the flash is compared
    // only after the flush.
    EXPECT_EQ(codeOf(kFlushStorageMap, wire(map, 0)), kSuccess);
    // The value is checked twice, in the flash model itself and then through the driver's memory
    // read. For ExtCalA both look at 0xA00A and expect 3, 2, 3, 4.
    EXPECT_EQ(board.get<model::tSPIFlash>().contents(address + kTemperature, 4), value);
    EXPECT_EQ(codeOf(kReadMemory, wire("PXIeNextGenVibrexFLASHEEPROM", address + kTemperature, 4, 0), 4), kSuccess);
    EXPECT_EQ(reply, value);
  }
}

// The memory is the whole 16 MiB of the flash, and ends there.
TEST_F(NextGen, ToolsReachTheLastWordOfTheFlashAndNoFurther) {
  // Four bytes from 0xFFFFFC end exactly at 0x1000000, which is 16 MiB. From 0xFFFFFE they would
  // end two bytes beyond, and the whole read must fail although its first half lies inside.
  EXPECT_EQ(codeOf(kReadMemory, wire("PXIeNextGenVibrexFLASHEEPROM", 0xFFFFFCu, 4, 0), 4), kSuccess);
  EXPECT_NE(codeOf(kReadMemory, wire("PXIeNextGenVibrexFLASHEEPROM", 0xFFFFFEu, 4, 0), 4), kSuccess);
}

TEST_F(NextGen, AModelWithoutASelfTestSaysSoAndHasNoOutputsToRoute) {
  // The answer differs from kSelfTestFailed, so a caller can tell a missing self-test from one
  // that ran and failed.
  EXPECT_EQ(codeOf(kSelfTest), kBadState);
  // The two lookups that succeed show that the module's guid is known, so the null for 3 concerns
  // that number alone.
  EXPECT_NE(hosted::findRoutable(module.guid, 2, status), nullptr);
  EXPECT_NE(hosted::findRoutable(module.guid, 5, status), nullptr);
  EXPECT_EQ(hosted::findRoutable(module.guid, 3, status), nullptr);
}

}  // namespace
}  // namespace host
