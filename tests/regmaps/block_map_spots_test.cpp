// Spot values of the 8676 block maps, line by line from their tables: a field's identifier with its register and
// mask, or a whole register's identifier with its array, reset value and self-clearing bits.

#include <gmock/gmock.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "registers/by_id/lookup.h"
#include "regmaps/all_id_maps.h"
#include "regmaps/modules/pxie8676_by_id/top.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

constexpr tAccess kW = tAccess::kWrite;
constexpr tAccess kR = tAccess::kRead;
constexpr tAccess kRW = tAccess::kReadWrite;

// Takes one of two forms, chosen by the mask. A nonzero mask makes it a field spot, and the
// members after the mask are ignored; a zero mask makes it a register spot, and they are compared.
struct tIdSpot {
  // The spots below set the top bit for a whole register. In a field's identifier, bits 29 down to
  // 24 hold the lowest bit position in reverse: 0x0C573CFB has bits 27 and 26 set, giving 4 + 8 =
  // 12, and its mask is 0x1000.
  u32 id;
  u32 offset;  // of the register, or of an array's first element
  tAccess view;
  u64 mask = 0;  // of the field; 0 for a whole register, whose array and reset follow
  // The default describes a single register, for which the stride is not looked at.
  u32 count = 1;
  u32 stride = 0;
  u32 reset = 0;
  u32 selfClearing = 0;
};

// Builds one block map and looks each spot up in its table by identifier. The comparison is with
// table rows; no register is read or written by the loop itself.
template <class tMap>
void expectSpots(std::initializer_list<tIdSpot> spots) {
  tRecordingBus bus;
  const auto map = std::make_unique<tMap>(bus, 0x10000);
  const tBlockTable& table = map->getTable();
  for (const tIdSpot& spot : spots) {
    SCOPED_TRACE(testing::Message() << table.name << " id 0x" << std::hex << spot.id);
    const tIdMatch match = lookUp(table, {spot.id}, 0);
    // Leaves this function, so the block's remaining spots are skipped, but the calling test goes
    // on with its next block.
    ASSERT_NE(match.row, nullptr);
    const tRecordRow& row = *match.row;
    EXPECT_EQ(row.places[0].offset, spot.offset);
    EXPECT_EQ(row.access, spot.view);
    // A field spot needs a field in the match and compares its mask, then moves on, since array
    // and reset values belong to the register.
    if (spot.mask != 0) {
      ASSERT_NE(match.field, nullptr);
      EXPECT_EQ(match.field->bits.mask, spot.mask);
      continue;
    }
    // An identifier for a whole register must not resolve to a field.
    EXPECT_EQ(match.field, nullptr);
    // Must stop on a mismatch, because the next step reads the second element and relies on the
    // count being right.
    ASSERT_EQ(row.places.size(), spot.count);
    if (spot.count > 1) {
      // Tests the distance between the first two elements only; later ones are covered by the
      // count.
      EXPECT_EQ(row.places[1].offset - row.places[0].offset, spot.stride);
    }
    EXPECT_EQ(row.resetValue, spot.reset);
    EXPECT_EQ(row.selfClearing, spot.selfClearing);
  }
}

TEST(BlockMapSpots, HousekeepingBlocks) {
  expectSpots<tPXIe8676_QelCommonRegMap>({
      {0x80243581, 0x00C, kRW},
      {0x42344E27, 0x000, kR, 0xFFFF0000},
  });
  // The first spot reads as no mask, one register, no stride, a reset of 0, and the low seven bits
  // cleared by themselves.
  expectSpots<tPXIe8676_ClockingControlRegMap>({
      {0x803D7971, 0x004, kW, 0, 1, 0, 0, 0x7F},
      {0x0C573CFB, 0x008, kW, 0x1000},
      {0x20FEA385, 0x000, kW, 0x2},
  });
  // The first and last identifiers share their low 24 bits: one names the register, the other its
  // field at bit 1.
  expectSpots<tPXIe8676_TimebaseFreqMeasurerRegMap>({
      {0x80BFF524, 0x000, kW, 0, 1, 0, 0, 0x3},
      {0x46EFC0C9, 0x004, kR, 0x1000000},
      {0x20BFF524, 0x000, kW, 0x2},
  });
  expectSpots<tPXIe8676_PowerSupplyHandlersRegMap>({
      {0x80387C16, 0x000, kW},
      {0x40EA5990, 0x000, kR, 0xFFFFFFFF},
  });
  expectSpots<tPXIe8676_Pxie8676PoscControlRegMap>({
      {0x801EA182, 0x000, kW},
      {0x201EA182, 0x000, kW, 0x2},
  });
  // Three writable registers at 0x000, 0x004 and 0x008, with a readable one sharing the first
  // offset; the identifier tells them apart, not the address.
  expectSpots<tPXIe8676_TempSensorInterfaceRegMap>({
      {0x80D42BC0, 0x000, kW, 0, 3, 0x4},
      {0x5442A6AF, 0x000, kR, 0x400},
  });
  expectSpots<tPXIe8676_FlashControlRegMap>({
      {0x80BA0293, 0x000, kRW},
      {0x00BA0293, 0x000, kRW, 0x1},
  });
  expectSpots<tPXIe8676_HandlePxieClk100PassFetsRegMap>({
      {0x80491D0D, 0x000, kR},
      {0x202E0347, 0x000, kW, 0x2},
  });
  expectSpots<tPXIe8676_ExpandedFrontPanelLedsRegMap>({
      {0x801C776C, 0x008, kW},
      {0x3EB2B13D, 0x000, kW, 0x80000000},
      {0x101C776C, 0x008, kW, 0xC},
  });
  expectSpots<tPXIe8676_FpgaHealthMonitorRegMap>({
      {0x80202491, 0x000, kRW, 0, 1, 0, 0, 0x3000000},
      {0x0E202491, 0x000, kRW, 0x10000000},
  });
  // Two arrays of nine over the same offsets, one written and one read.
  expectSpots<tPXIe8676_ChanErrorRegsRegMap>({
      {0x800EB78C, 0x000, kW, 0, 9, 0x4},
      {0x80E858E3, 0x000, kR, 0, 9, 0x4},
  });
}

TEST(BlockMapSpots, ConverterBlocks) {
  // The strides differ within one block: the first pair lies at 0x064 and 0x068, the second at
  // 0x028 and 0x034.
  expectSpots<tPXIe8676_PXIe8676AnalogInterfaceRegMap>({
      {0x80D411CA, 0x064, kW, 0, 2, 0x4, 0, 0x3},
      {0x80B69E1F, 0x028, kW, 0, 2, 0xC},
      {0x8003D77E, 0x014, kW, 0, 1, 0, 0, 0x601},
  });
  // Eight registers 8 apart end at 0x03C, just below the single register at 0x040.
  expectSpots<tPXIe8676_AD7768SwInterfaceRegMap>({
      {0x80559AE4, 0x004, kW, 0, 8, 0x8},
      {0x80EA1539, 0x040, kW, 0, 1, 0, 0, 0x1},
  });
  expectSpots<tPXIe8676_PXIe8676DacSwInterfaceRegMap>({
      {0x808F6790, 0x00C, kRW, 0, 2, 0x4},
      {0x804E2BF7, 0x008, kW, 0, 1, 0, 0, 0x1003},
  });
  // The 32 registers fill 0x000 to 0x07C, and the two field spots lie in the registers that
  // follow.
  expectSpots<tPXIe8676_TedsRegMap>({
      {0x80FEB1A2, 0x000, kRW, 0, 32, 0x4},
      {0x2482C637, 0x084, kW, 0x7E00},
      {0x205916C4, 0x080, kW, 0x2},
  });
}

TEST(BlockMapSpots, StreamBlocks) {
  expectSpots<tPXIe8676_FifoAdaptersRegMap>({
      {0x809C185D, 0x008, kW, 0, 1, 0, 0, 0xFFFFFFFF},
      {0x08996351, 0x000, kW, 0x30},
      {0x109C185D, 0x008, kW, 0x4},
  });
  // Reset value and self-clearing bits are separate: bit 2 is set by the reset, while bits 0 and 1
  // are the ones that clear.
  expectSpots<tPXIe8676_SingleFifoAdapterRegMap>({
      {0x8041E8CE, 0x008, kW, 0, 1, 0, 0x4, 0x3},
      {0x0285FF14, 0x004, kW, 0xFFFF0000},
      {0x28D916F6, 0x000, kW, 0x3E0},
  });
  expectSpots<tPXIe8676_StreamCircuitRegMap>({
      {0x80A5EA2B, 0x900, kRW, 0, 4, 0x10},
      {0x00070AF9, 0x810, kW, 0xFFFFFFFF},
      {0x20F23134, 0x800, kRW, 0x2},
  });
  expectSpots<tPXIe8676_PXIe8676RawDataFifoAdapterRegMap>({
      {0x8061706D, 0x010, kW, 0, 1, 0, 0, 0x770003},
      {0x004CF79A, 0x008, kRW, 0xFFFFFFFF},
      {0x043C4717, 0x000, kW, 0x7F00},
  });
}

TEST(BlockMapSpots, ResamplingBlocks) {
  expectSpots<tPXIe8676_ResampTEsTaskManagerRegMap>({
      {0x803C821B, 0x024, kW, 0, 1, 0, 0, 0xF0003},
      {0x00C4DA97, 0x004, kW, 0xFFFFFFFF},
      {0x203C821B, 0x024, kW, 0x2},
  });
  expectSpots<tPXIe8676_ResampTEsSharedResourcesRegMap>({
      {0x80B72205, 0x028, kW},
      {0x0033E224, 0x008, kW, 0xFFFFFFFF},
      {0x2004037F, 0x000, kW, 0x2},
  });
  // The register at 0x000 appears twice, once whole with its reset value of 0x100 and once through
  // its top three bits, 0xE0000000.
  expectSpots<tPXIe8676_ResampTEsDspSynchronizerRegMap>({
      {0x809D07F6, 0x024, kW, 0, 32, 0x10},
      {0x80402BE6, 0x000, kW, 0, 1, 0, 0x100},
      {0x2E402BE6, 0x000, kW, 0xE0000000},
      {0x0224FC13, 0x01C, kW, 0xFFFF0000},
  });
}

TEST(BlockMapSpots, PureToneBlocks) {
  expectSpots<tPXIe8676_PuretoneGeneratorRegMap>({
      {0x8016D2C4, 0x010, kW, 0, 1, 0, 0, 0x1},
      {0x00176793, 0x008, kW, 0xFFFFFFFF},
      {0x206B2C14, 0x000, kW, 0x2},
  });
  expectSpots<tPXIe8676_PuretoneGeneratorPidStatusRegMap>({
      {0x80D07114, 0x014, kW, 0, 1, 0, 0, 0x1},
      {0x00330547, 0x008, kW, 0xFFFFFFFF},
      {0x20256F95, 0x000, kW, 0x2},
  });
  expectSpots<tPXIe8676_PuretoneGeneratorPhaseIncrementsRegMap>({
      {0x80AFF428, 0x014, kW, 0, 32, 0x10},
      {0x00F83464, 0x008, kW, 0xFFFFFFFF},
      {0x2017454E, 0x000, kW, 0x2},
  });
  expectSpots<tPXIe8676_PuretoneGeneratorInitialPhaseIncrementsRegMap>({
      {0x809E6D5D, 0x014, kW, 0, 32, 0x10},
      {0x00A623AE, 0x008, kW, 0xFFFFFFFF},
      {0x20DA147C, 0x000, kW, 0x2},
  });
  // The stride here is 0xC, where the two phase increment blocks use 0x10, so the last of the 32
  // registers lies at 0x184.
  expectSpots<tPXIe8676_PuretoneGeneratorPidCoefficientsRegMap>({
      {0x80E630DF, 0x010, kW, 0, 32, 0xC},
      {0x00F8CAF3, 0x008, kW, 0xFFFFFFFF},
      {0x203C15A3, 0x000, kW, 0x2},
  });
  expectSpots<tPXIe8676_PuretoneTaskManagerRegMap>({
      {0x80CD5F77, 0x00C, kW, 0, 1, 0, 0, 0xF},
      {0x00EB6C48, 0x000, kW, 0xFFFFFFFF},
      {0x60F4FA00, 0x008, kR, 0x2},
  });
  expectSpots<tPXIe8676_PuretoneStreamMuxRegMap>({
      {0x80EA9E68, 0x014, kW, 0, 1, 0, 0, 0x1},
      {0x0667D527, 0x008, kW, 0x3F000000},
      {0x20DBC759, 0x000, kW, 0x2},
  });
}

// Supplies the bus and status that the top map is built with. As members they exist before the
// test body starts and outlast the map created in it.
class BlockMapPlaces : public tPlatformFixture {
 protected:
  tRecordingBus bus;
  tStatus2 status;
};

// Where the top map places the blocks of the last instances of each group, and the blocks between them.
TEST_F(BlockMapPlaces, TheTopMapPlacesItsBlocksInTheirWindows) {
  const auto top = make<tPXIe8676RegMap>(status, bus, status);
  std::map<std::string, std::pair<u32, u32>> windows;
  // Copies base and size under the instance's name, so the expectations can be looked up in any
  // order.
  for (const auto& [name, map] : top->getInstances()) windows[std::string(name)] = {map->window.base, map->window.size};
  // Pairs of base and size. Neighbours can be checked against each other: AoStreamCircuit1 starts
  // at 0xA000 with size 0x2000 and ends at 0xC000, where RawDataStreamCircuit begins.
  const std::pair<const char*, std::pair<u32, u32>> expected[] = {
      {"Pxie8676PoscControlRegMap_Pxie8676PoscControlRegMap", {0xB0, 0x10}},
      {"Teds_TedsRegMap", {0x200, 0x8C}},
      {"AD7768SwInterface2_AD7768SwInterfaceRegMap", {0x350, 0x50}},
      {"PXIe8676DacSwInterface1_PXIe8676DacSwInterfaceRegMap", {0x3C0, 0x20}},
      {"AoTaskManager1_ResampTEsTaskManagerRegMap", {0x980, 0x58}},
      {"AiDspSynchronizer1_ResampTEsDspSynchronizerRegMap", {0xA40, 0x28}},
      {"AoSingleFifoAdapter1_SingleFifoAdapterRegMap", {0xE00, 0x28}},
      {"PuretoneGeneratorPidStatus1_PuretoneGeneratorPidStatusRegMap", {0x1450, 0x2C}},
      {"PuretoneGeneratorStreamMux1_PuretoneStreamMuxRegMap", {0x1680, 0x18}},
      {"AoStreamCircuit1_StreamCircuitRegMap", {0xA000, 0x2000}},
      {"RawDataStreamCircuit_StreamCircuitRegMap", {0xC000, 0x2000}},
  };
  // Looking up a name that the top map lacks inserts a window of base 0 and size 0, which equals
  // none of the expected ones, so a missing block fails under its own name.
  for (const auto& [name, window] : expected) EXPECT_EQ(windows[name], window) << name;
}

}  // namespace
}  // namespace nQelPellam100
