// Spot values of the module FPGA maps, line by line from their tables: where a field lies, or a register's width,
// array, reset value and self-clearing bits.

#include <gmock/gmock.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "regmaps/all_object_maps.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

constexpr tAccess kW = tAccess::kWrite;
constexpr tAccess kR = tAccess::kRead;
constexpr tAccess kRW = tAccess::kReadWrite;

// One expected value, of one of three kinds that expectSpots tells apart by markers: a nonzero
// field asks for that field's bits, a width of 0 asks for the offset of one array element, and the
// rest ask for the whole register. The helpers below fill it by position, so they depend on the
// order of the members.
struct tSpot {
  u32 offset;  // of the register, or of an array's first element; kNoOffset to find it by its index
  // Read only when offset is kNoOffset. It is compared with the index of the row's first place, so
  // an array is found by its first element.
  u32 index;
  tAccess access;
  u32 field;  // 0 for the whole register
  // 64 marks a hole: it is one above the highest bit number of a u64, so it cannot be mistaken for
  // a real position.
  u32 high = 0;
  u32 low = 0;
  u32 width = 32;
  u32 count = 1;
  // Distance from the first element to the second. It is not compared for a single register or for
  // one found by its index.
  u32 stride = 0;
  // Compared even when a spot leaves it out, so R(0x24, kW, 32) also demands a reset value of 0
  // and no self-clearing bits.
  u64 reset = 0;
  u64 selfClearing = 0;
  u32 element = 0;
  u32 elementOffset = 0;
};

/// Field `number` of a register lies in bits high..low.
constexpr tSpot F(u32 offset, tAccess access, u32 number, u32 high, u32 low) {
  // The width keeps its default of 32 but is not compared, because field spots leave the loop
  // before the register checks.
  return {offset, 0, access, number, high, low};
}
/// Field `number` of a register is a hole: it has a number but no bits.
constexpr tSpot Hole(u32 offset, tAccess access, u32 number) { return {offset, 0, access, number, 64, 64}; }
/// The whole register: its width, array, reset value and self-clearing bits.
constexpr tSpot R(u32 offset, tAccess access, u32 width, u32 count = 1, u32 stride = 0, u64 reset = 0,
                  u64 selfClearing = 0) {
  // Field 0 with a nonzero width leads to the whole-register checks. In the tables, "32, 1, 0, 0,
  // 0x601" reads as width 32, one element, stride 0, reset value 0 and self-clearing bits 0x601.
  return {offset, 0, access, 0, 0, 0, width, count, stride, reset, selfClearing};
}
/// Element `element` of an array lies at `at`: blocks and interleaved arrays.
constexpr tSpot E(u32 offset, tAccess access, u32 element, u32 at) {
  // Width 0 is the marker of this kind. The offset still finds the array by its first element, and
  // `at` counts from the start of the map, not from that element.
  return {offset, 0, access, 0, 0, 0, 0, 0, 0, 0, 0, element, at};
}
/// A register that its users find by its index alone.
constexpr tSpot P(u32 index, tAccess access, u32 width, u32 count = 1, u64 reset = 0) {
  // No stride can be given, and none is compared without an offset. Self-clearing bits stay at 0
  // and are compared, so this suits only registers without any.
  return {kNoOffset, index, access, 0, 0, 0, width, count, 0, reset};
}

// Finds the row of each spot and compares what its kind asks for. A failed ASSERT returns from
// this function only: the remaining spots of this table are skipped, while the calling test goes
// on with its next table.
void expectSpots(const tMapTable& table, std::initializer_list<tSpot> spots) {
  for (const tSpot& spot : spots) {
    // Names the table and the spot in a failure message, since the failing line is the same for
    // all tables.
    SCOPED_TRACE(testing::Message() << table.name << " register 0x" << std::hex << spot.offset << std::dec << " index "
                                    << spot.index << " field " << spot.field);
    // Access must match exactly, because one offset can hold a read register and a write register
    // with different layouts. A kReadWrite row is therefore not found by asking for kRead. The
    // first match wins.
    const auto row = std::ranges::find_if(table.rows, [&](const tRegisterRow& candidate) {
      // The empty test comes first because the lines below read places[0].
      if (candidate.places.empty() || candidate.access != spot.access) return false;
      return spot.offset == kNoOffset ? candidate.places[0].index == spot.index
                                      : candidate.places[0].offset == spot.offset;
    });
    // Must stop here on failure, as the code below dereferences row.
    ASSERT_NE(row, table.rows.end()) << "no register of this access at this offset";
    // Tested before the width, since field spots carry the default width of 32 and would otherwise
    // be taken for whole registers.
    if (spot.field != 0) {
      // A field's number is its position in the row's list, holes included, so leaving a hole out
      // of a map would shift the numbers of the fields behind it.
      ASSERT_LT(spot.field, row->fields.size());
      const tBits bits = row->fields[spot.field];
      if (spot.high == 64) {
        EXPECT_TRUE(bits.empty());
      } else {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument in two.
        EXPECT_EQ(bits.mask, (tBits{spot.high, spot.low}.mask));
      }
      continue;
    }
    if (spot.width == 0) {
      // Guards the subscript below; an array shorter than the spot expects ends the check here.
      ASSERT_LT(spot.element, row->places.size());
      EXPECT_EQ(row->places[spot.element].offset, spot.elementOffset);
      continue;
    }
    EXPECT_EQ(row->width, spot.width);
    // An ASSERT, because with a count above 1 the stride check reads places[1].
    ASSERT_EQ(row->places.size(), spot.count);
    // Only the first step is measured. Arrays whose later steps differ, such as the calibration
    // words laid out in blocks, need an E spot as well.
    if (spot.count > 1 && spot.offset != kNoOffset) {
      EXPECT_EQ(row->places[1].offset - row->places[0].offset, spot.stride);
    }
    EXPECT_EQ(row->resetValue, spot.reset);
    EXPECT_EQ(row->selfClearing, spot.selfClearing);
  }
}

// Takes the table from the map type itself, so no map object or bus is needed. The call inside has
// two arguments and so reaches the function above, not this template again.
template <class tMap>
void expectSpots(std::initializer_list<tSpot> spots) {
  expectSpots(tMap::kTable, spots);
}

TEST(ModuleMapSpots, FalunAndJastro) {
  // The self-clearing bits 0x601 are bits 10, 9 and 0. The array at 0x24 steps by 8, so its two
  // elements lie at 0x24 and 0x2C with a word between them.
  expectSpots<tFalunAnalogInterfaceRegMap>({
      F(0x08, kW, 5, 29, 16),
      F(0x08, kW, 6, 31, 30),
      Hole(0x0C, kR, 2),
      F(0x0C, kR, 3, 17, 16),
      R(0x10, kW, 32, 1, 0, 0, 0x601),
      R(0x24, kW, 32, 2, 8),
  });
  // Two arrays share each step of 0x10. The words at 0x00 are 24 bits wide and those at 0x04 are
  // 25, so swapping the arrays would show in the field spots.
  expectSpots<tJastroAiCalibrationRegMap>({
      R(0x04, kW, 32, 4, 0x10),
      F(0x04, kW, 1, 24, 0),
      F(0x00, kW, 1, 23, 0),
  });
  expectSpots<tJastroChannelAndCalConfigRegMap>({
      R(0x00, kW, 32, 4, 4),
      F(0x00, kW, 5, 7, 6),
      R(0x1C, kRW, 32, 1, 0, 0, 0x3),
      F(0x20, kR, 5, 23, 18),
  });
  // The same offset has two layouts here: reading finds field 5 at bit 4, writing finds field 3 at
  // bit 2.
  expectSpots<tJastroPowerSupplyClocksRegMap>({
      F(0x00, kR, 5, 4, 4),
      F(0x00, kW, 3, 2, 2),
  });
}

TEST(ModuleMapSpots, SharedBlocks) {
  expectSpots<tQelCommonRegMap>({
      F(0x00, kR, 2, 31, 16),
      F(0x04, kR, 1, 31, 0),
      R(0x0C, kRW, 32),
  });
  // Self-clearing bits 0x7F are bits 6 to 0 of the write register. In the read register at the
  // same offset, number 8 is a hole and field 9 lies at bit 8.
  expectSpots<tClockingControlRegMap>({
      F(0x00, kW, 12, 11, 11),
      R(0x04, kW, 32, 1, 0, 0, 0x7F),
      Hole(0x04, kR, 8),
      F(0x04, kR, 9, 8, 8),
      F(0x08, kW, 2, 12, 12),
  });
  expectSpots<tHandlePxieClk100PassFetsRegMap>({
      F(0x00, kW, 2, 1, 1),
      F(0x00, kR, 1, 0, 0),
  });
  expectSpots<tFlashControlRegMap>({
      R(0x00, kRW, 32),
      F(0x00, kRW, 1, 0, 0),
  });
  // Self-clearing bits 0x3000000 are bits 25 and 24 of a register that can also be read.
  expectSpots<tFpgaHealthMonitorRegMap>({
      F(0x00, kRW, 2, 22, 16),
      Hole(0x00, kRW, 6),
      F(0x00, kRW, 7, 28, 28),
      R(0x00, kRW, 32, 1, 0, 0, 0x3000000),
  });
  // Write and read arrays cover the same nine offsets, 0x00 to 0x20. All bits of the write side
  // clear themselves, and none of the read side do.
  expectSpots<tChanErrorRegsRegMap>({
      R(0x00, kW, 32, 9, 4, 0, 0xFFFFFFFF),
      R(0x00, kR, 32, 9, 4),
  });
  // Field 16 at bits 31..30 fits two bits per field, field n at bits 2n-1..2n-2. At 0x08 there is
  // one bit per field, so field 32 lies at bit 31.
  expectSpots<tFifoAdaptersRegMap>({
      F(0x00, kW, 16, 31, 30),
      F(0x04, kW, 16, 31, 30),
      F(0x08, kRW, 32, 31, 31),
      R(0x08, kRW, 32, 1, 0, 0, 0xFFFFFFFF),
  });
  expectSpots<tFrontPanelLedsRegMap>({
      F(0x00, kW, 6, 10, 9),
      Hole(0x00, kW, 8),
      F(0x00, kW, 9, 29, 24),
      F(0x00, kW, 11, 31, 31),
  });
}

TEST(ModuleMapSpots, ScanningFamilies) {
  // The last argument of these P spots is a reset value, not self-clearing bits as at the end of
  // an R spot.
  expectSpots<tChannelInterfaceControlRegs>({
      F(0x10, kR, 2, 1, 1),
      F(0x74, kW, 3, 16, 16),
      Hole(0x74, kW, 2),
      P(11, kW, 32, 1, 0x1240),
      P(21, kW, 32, 1, 0x13),
  });
  expectSpots<tAiFifoAdapterRegs>({
      R(0x04, kW, 32, 1, 0, 0, 0x10001),
      R(0x0C, kW, 32, 1, 0, 0, 0x1),
      R(0x24, kW, 32),
  });
  // The 42 elements from 0x804 end at 0x804 + 41 * 4 = 0x8A8, below the single register at 0x8B8.
  expectSpots<tBrisaModuleRegMaps>({
      R(0x8C0, kW, 32, 3, 8),
      R(0x804, kW, 32, 42, 4),
      R(0x8B8, kW, 32),
  });
  // The array at 0x854 ends at 0x8A0, right before the register at 0x8A4, so one element too many
  // would run into it.
  expectSpots<tCorvoModuleRegMaps>({
      R(0x304, kRW, 32, 20, 8),
      R(0x854, kW, 32, 20, 4),
      R(0x8A4, kW, 32),
  });
  expectSpots<tDunmarModuleRegMaps>({
      R(0x804, kW, 32, 8, 4),
  });
}

TEST(ModuleMapSpots, Eskarel) {
  // These blocks are checked by index alone. Each array element takes an index of its own: two
  // elements from index 0 are followed by index 2.
  expectSpots<tEskarelRegsC00>({P(0, kR, 8, 2), P(2, kW, 32), P(4, kR, 8)});
  expectSpots<tEskarelRegsC20>({P(4, kR, 16), P(6, kW, 32), P(8, kR, 32)});
  expectSpots<tEskarelRegsC50>({P(0, kW, 32)});
  expectSpots<tEskarelChannelControlRegs>({P(0, kW, 32), P(1, kR, 32, 3)});
  expectSpots<tEskarelChannelAuxRegs>({P(0, kW, 32)});
  // The eight words from 0x38 end at 0x54.
  expectSpots<tEskarelInputControlRegMap>({
      R(0x1C, kW, 32),
      R(0x38, kW, 32, 8, 4),
      P(11, kW, 32),
      R(0x10, kW, 32),
  });
  expectSpots<tEskarelInputTimingRegs>({R(0x00, kW, 32), R(0x04, kW, 32), R(0x88, kW, 32)});
  expectSpots<tEskarelDacModulatorsRegMap>({
      F(0x00, kW, 8, 7, 7),
      F(0x00, kW, 9, 8, 8),
      F(0x08, kW, 1, 23, 0),
      R(0x0C, kW, 32, 8, 4),
  });
  // Nine words from 0x08 end at 0x28, right before the register at 0x2C.
  expectSpots<tEskarelPowerControlRegMap>({
      P(1, kR, 32),
      R(0x08, kW, 32, 9, 4),
      F(0x08, kW, 1, 7, 0),
      R(0x2C, kW, 32),
  });
}

TEST(ModuleMapSpots, The8676Blocks) {
  // Strides of 0xC and 8 are wider than a 32-bit word, so other registers fit between the
  // elements: the array at 0x20 has its second element at 0x2C.
  expectSpots<tPXIe8676AnalogInterfaceRegMap>({
      R(0x20, kW, 32, 2, 0xC),
      R(0x54, kW, 32, 2, 8),
      R(0x50, kW, 32),
      R(0x14, kW, 32, 1, 0, 0, 0x601),
      R(0x64, kW, 32, 2, 4, 0, 0x3),
      Hole(0x38, kR, 5),
      F(0x38, kR, 6, 19, 19),
      F(0x58, kW, 1, 29, 0),
  });
  expectSpots<tPXIe8676DacSwInterfaceRegMap>({
      F(0x08, kW, 4, 9, 8),
      Hole(0x08, kW, 5),
      F(0x08, kW, 6, 12, 12),
      R(0x0C, kRW, 32, 2, 4),
      F(0x14, kW, 6, 30, 24),
  });
  expectSpots<tExpandedFrontPanelLedsRegMap>({
      F(0x00, kW, 3, 4, 3),
      Hole(0x00, kW, 7),
      F(0x00, kW, 8, 31, 31),
      F(0x08, kW, 4, 7, 6),
  });
}

// The Lumbra adapter has the registers of the 8676 one, with field layouts of its own.
TEST(ModuleMapSpots, RawDataFifoAdapters) {
  // Field 3 at 0x00 is seven bits wide here and five in the Lumbra map below, though its number
  // and lowest bit are the same.
  expectSpots<tPXIe8676RawDataFifoAdapterRegMap>({
      Hole(0x00, kW, 2),
      F(0x00, kW, 3, 14, 8),
      R(0x10, kW, 32, 1, 0, 0, 0x770003),
      Hole(0x10, kR, 11),
      F(0x10, kR, 12, 31, 24),
      R(0x14, kW, 32, 1, 0, 0, 0x1),
      F(0x18, kR, 6, 31, 16),
  });
  // The mask 0x770003 has bits 0, 1, 16 to 18 and 20 to 22. Bit 19 is left out, and the hole
  // numbered 7 stands right before field 8 at bit 20.
  expectSpots<tRawDataFifoAdapterRegMap>({
      Hole(0x00, kW, 2),
      F(0x00, kW, 3, 12, 8),
      R(0x10, kW, 32, 1, 0, 0, 0x770003),
      Hole(0x10, kW, 7),
      F(0x10, kW, 8, 20, 20),
      Hole(0x10, kR, 10),
      F(0x10, kR, 11, 31, 24),
      F(0x18, kR, 5, 31, 16),
  });
}

TEST(ModuleMapSpots, IlvarCpld) {
  // Byte registers, so the eight elements from 0x12 step by 1 up to 0x19. Self-clearing bits 0xFC
  // leave just bits 1..0, which are field 1.
  expectSpots<tIlvarCpldRegMap>({
      R(0x12, kRW, 8, 8, 1, 0, 0xFC),
      F(0x12, kRW, 1, 1, 0),
      R(0x00, kRW, 8),
      P(9, kR, 8, 4),
      R(0x07, kW, 8),
      R(0x08, kW, 8),
      P(15, kW, 8, 6),
      P(23, kR, 8),
  });
}

TEST(ModuleMapSpots, HemlaAccessory) {
  expectSpots<tHemlaRegMap>({
      F(0x00, kR, 3, 7, 2),
      R(0x01, kRW, 8),
      R(0x04, kRW, 8),
      Hole(0x10, kRW, 2),
      F(0x10, kRW, 3, 4, 4),
  });
}

TEST(ModuleMapSpots, KelvorAndLumbra) {
  expectSpots<tAcExMeasDspRegMap>({
      Hole(0x00, kRW, 3),
      F(0x00, kRW, 6, 24, 24),
      R(0x00, kRW, 32, 1, 0, 0, 0x80000000),
      Hole(0x04, kR, 14),
      F(0x04, kR, 15, 19, 16),
      F(0x04, kR, 19, 31, 27),
      F(0x08, kW, 1, 2, 0),
      F(0x18, kRW, 1, 28, 0),
  });
  // One field per bit from field 1 at bit 0 puts field 4 at bit 3 and field 32 at bit 31.
  expectSpots<tKelvorAiConfigRegMap>({
      F(0x00, kRW, 32, 31, 31),
      R(0x04, kW, 32, 1, 0, 0, 0xFFFFFFFF),
      F(0x08, kRW, 4, 3, 3),
  });
  // Two arrays alternate in blocks of eight words. Element 8 of the first follows the second
  // array's block, at 0x40, and element 31 of the second is number 7 in block 3: 0x20 + 3 * 0x40 +
  // 7 * 4 = 0xFC.
  expectSpots<tKelvorCalibrationRegMap>({
      R(0x00, kW, 32, 32, 4),
      E(0x00, kW, 8, 0x40),
      E(0x20, kW, 31, 0xFC),
      F(0x20, kW, 1, 24, 0),
  });
  // Self-clearing bits 0x11000 are bits 16 and 12, and 0x18181818 sets bits 4 and 3 of each byte.
  // The four words from 0x00 end right before 0x10.
  expectSpots<tLumbraAnalogBoardControlRegMap>({
      R(0x00, kW, 32, 4, 4, 0, 0x11000),
      Hole(0x00, kW, 8),
      F(0x00, kW, 9, 16, 16),
      R(0x10, kW, 32, 1, 0, 0, 0x18181818),
      R(0x14, kW, 32, 1, 0, 0, 0x2000),
      Hole(0x14, kR, 6),
      F(0x14, kR, 9, 14, 14),
      F(0x1C, kW, 2, 31, 16),
      R(0x2C, kR, 32, 8, 4),
  });
  // The same layout as in Kelvor, but in blocks of four: element 11 is number 3 in block 2, so it
  // lies at 0x10 + 2 * 0x20 + 3 * 4 = 0x5C.
  expectSpots<tLumbraCalibrationRegMap>({
      R(0x00, kW, 32, 12, 4),
      E(0x00, kW, 4, 0x20),
      E(0x10, kW, 11, 0x5C),
      F(0x10, kW, 1, 23, 0),
  });
}

TEST(ModuleMapSpots, LumbraExcitationAndPowerSupplies) {
  // Self-clearing bits 0x3F3F3F3F are the low six bits of each byte. With six fields and one hole
  // per byte, number 21 closes the third byte and field 27 is the sixth of the fourth, at bit 29.
  expectSpots<tLumbraExcitationDacRegMap>({
      R(0x10, kRW, 32, 4, 4),
      F(0x10, kRW, 1, 23, 0),
      R(0x20, kW, 32, 1, 0, 0, 0x3F3F3F3F),
      Hole(0x20, kW, 21),
      F(0x20, kW, 27, 29, 29),
      Hole(0x20, kR, 22),
      F(0x20, kR, 23, 28, 28),
      F(0x24, kR, 15, 26, 26),
      F(0x28, kRW, 7, 25, 24),
  });
  expectSpots<tPowerSupplyHandlersRegMap>({
      F(0x00, kR, 1, 31, 0),
      F(0x00, kW, 3, 2, 2),
  });
}

TEST(ModuleMapSpots, PureToneGenerators) {
  // With 32 elements and a step of 0x10, the last one lies at 0x14 + 31 * 0x10 = 0x204.
  expectSpots<tPuretoneGeneratorPhaseIncrementsRegMap>({
      F(0x00, kW, 3, 2, 2),
      F(0x04, kR, 2, 1, 1),
      R(0x14, kW, 32, 32, 0x10),
      E(0x14, kW, 31, 0x204),
  });
  // The arrays at 0x0C and 0x14 are interleaved with the same step, so the stride alone could not
  // tell them apart; the first offset does.
  expectSpots<tPuretoneGeneratorInitialPhaseIncrementsRegMap>({
      F(0x00, kW, 3, 2, 2),
      R(0x0C, kW, 32, 32, 0x10),
      P(98, kW, 32, 32),
      E(0x14, kW, 31, 0x204),
  });
  // A step of 0xC holds three words per element; the last of the array at 0x10 lies at 0x10 + 31 *
  // 0xC = 0x184.
  expectSpots<tPuretoneGeneratorPidCoefficientsRegMap>({
      R(0x08, kW, 32, 32, 0xC),
      P(66, kW, 32, 32),
      E(0x10, kW, 31, 0x184),
  });
  expectSpots<tPuretoneGeneratorPidStatusRegMap>({
      Hole(0x00, kW, 4),
      F(0x00, kW, 6, 17, 17),
      Hole(0x10, kR, 6),
      F(0x10, kR, 7, 30, 24),
      R(0x14, kW, 32, 1, 0, 0, 0x1),
      F(0x18, kRW, 1, 9, 0),
  });
  expectSpots<tPuretoneGeneratorRegMap>({
      F(0x0C, kW, 1, 3, 0),
      R(0x10, kW, 32, 1, 0, 0, 0x1),
      F(0x20, kW, 1, 22, 0),
      F(0x24, kW, 1, 23, 0),
      R(0x34, kW, 32),
  });
  expectSpots<tPuretoneStreamMuxRegMap>({
      Hole(0x08, kW, 6),
      F(0x08, kW, 7, 29, 24),
      F(0x0C, kW, 5, 21, 16),
      F(0x10, kW, 1, 7, 0),
      R(0x14, kW, 32, 1, 0, 0, 0x1),
  });
  expectSpots<tPuretoneTaskManagerRegMap>({
      Hole(0x08, kR, 5),
      F(0x08, kR, 8, 28, 24),
      R(0x0C, kW, 32, 1, 0, 0, 0xF),
      F(0x28, kR, 11, 29, 29),
      Hole(0x2C, kW, 13),
      F(0x2C, kW, 15, 25, 25),
      F(0x30, kW, 12, 19, 19),
      R(0x50, kW, 32),
  });
}

TEST(ModuleMapSpots, ResamplingEngines) {
  // The stride is written in decimal: 16 is 0x10, which puts element 31 at 0x24 + 0x1F0 = 0x214.
  expectSpots<tResampTEsDspSynchronizerRegMap>({
      Hole(0x00, kW, 4),
      F(0x00, kW, 5, 28, 8),
      F(0x00, kW, 6, 31, 29),
      F(0x1C, kW, 2, 31, 16),
      R(0x24, kW, 32, 32, 16),
      E(0x24, kW, 31, 0x214),
  });
  expectSpots<tResampTEsSharedResourcesRegMap>({
      R(0x08, kW, 32),
      F(0x14, kR, 1, 2, 0),
      Hole(0x18, kW, 5),
      F(0x18, kW, 19, 29, 28),
      F(0x20, kW, 16, 24, 24),
      F(0x24, kW, 4, 5, 4),
      F(0x28, kW, 8, 31, 28),
  });
  expectSpots<tSingleFifoAdapterRegMap>({
      Hole(0x04, kW, 4),
      F(0x04, kW, 5, 12, 8),
      F(0x04, kW, 9, 31, 16),
      R(0x08, kW, 32, 1, 0, 0, 0x3),
      Hole(0x0C, kR, 12),
      F(0x0C, kR, 13, 31, 16),
      F(0x18, kR, 3, 25, 25),
      F(0x20, kW, 3, 12, 8),
  });
  // Self-clearing bits 0xF0003 are bits 19 to 16, 1 and 0; field 8 is the highest of them.
  expectSpots<tResampTEsTaskManagerRegMap>({
      R(0x24, kW, 32, 1, 0, 0, 0xF0003),
      F(0x24, kW, 8, 19, 19),
      Hole(0x28, kR, 19),
      F(0x28, kR, 20, 26, 24),
      F(0x28, kR, 24, 30, 30),
      Hole(0x2C, kW, 15),
      F(0x2C, kW, 31, 31, 31),
      F(0x38, kW, 11, 28, 24),
      F(0x38, kW, 13, 31, 30),
      F(0x4C, kW, 1, 17, 0),
      F(0x54, kW, 1, 15, 0),
  });
}

TEST(ModuleMapSpots, SensorsAndMeasurers) {
  // The 32 words from 0x00 end at 0x7C, right before the register at 0x80. Fields 2 and 3 at 0x84
  // are neighbours of six bits each.
  expectSpots<tTedsRegMap>({
      R(0x00, kRW, 32, 32, 4),
      F(0x80, kW, 4, 3, 3),
      F(0x84, kW, 2, 8, 3),
      F(0x84, kW, 3, 14, 9),
      F(0x88, kR, 2, 1, 1),
  });
  expectSpots<tTeds>({
      F(0x08, kW, 1, 5, 0),
      R(0x0C, kRW, 32, 8, 4),
      F(0x0C, kRW, 4, 31, 24),
  });
  expectSpots<tTempSensorInterfaceRegMap>({
      R(0x00, kW, 32, 3, 4),
      R(0x00, kR, 32, 3, 4),
      F(0x00, kR, 1, 9, 0),
      F(0x00, kR, 2, 10, 10),
  });
  expectSpots<tTimebaseFreqMeasurerRegMap>({
      R(0x00, kW, 32, 1, 0, 0, 0x3),
      F(0x04, kR, 1, 23, 0),
      F(0x04, kR, 2, 24, 24),
  });
}

TEST(ModuleMapSpots, AccessoryCplds) {
  expectSpots<tRM61827RegMap>({
      F(0x00, kR, 3, 7, 2),
      F(0x03, kR, 1, 1, 0),
      F(0x04, kRW, 2, 1, 1),
      R(0x06, kRW, 8),
  });
  // Self-clearing bits 0x05 are bits 2 and 0; that the first of these registers also lies at
  // offset 0x05 is a coincidence of numbers.
  expectSpots<tVxExpressAccessory>({
      R(0x05, kRW, 8, 1, 0, 0, 0x05),
      R(0x08, kRW, 8, 8, 1),
      F(0x08, kRW, 8, 7, 7),
      F(0x11, kRW, 1, 2, 0),
      R(0x14, kRW, 8, 1, 0, 0, 0x05),
      F(0x16, kR, 8, 7, 7),
      P(19, kR, 8),
  });
  // Two byte arrays alternate with a step of 2, one on the even offsets 0x10 to 0x1E and one on
  // the odd offsets 0x11 to 0x1F. The write array starts right behind them at 0x20.
  expectSpots<tNesselNesselRegMap>({
      R(0x05, kRW, 8),
      R(0x10, kRW, 8, 8, 2),
      F(0x10, kRW, 4, 7, 6),
      R(0x11, kRW, 8, 8, 2),
      F(0x11, kRW, 3, 2, 2),
      R(0x20, kW, 8, 8, 1),
      F(0x20, kW, 7, 6, 6),
      P(31, kR, 8),
  });
}

TEST(ModuleMapSpots, MorvikAndOrlan) {
  expectSpots<tMorvikPllDebounceRegs>({R(0x00, kW, 32)});
  expectSpots<tMorvikAnalogConfigRegMap>({
      R(0x00, kW, 32, 8, 4),
      F(0x00, kW, 2, 3, 2),
      F(0x00, kW, 5, 6, 6),
      F(0x00, kW, 6, 14, 7),
      F(0x00, kW, 7, 15, 15),
  });
  // The words at 0x20 have 25 bits, one more than those at 0x00; in the Orlan calibration below,
  // the words at 0x20 have 24.
  expectSpots<tMorvikCalibrationRegMap>({
      F(0x00, kW, 1, 23, 0),
      R(0x20, kW, 32, 8, 4),
      F(0x20, kW, 1, 24, 0),
  });
  // Self-clearing bits 0x700003F are bits 26 to 24 and 5 to 0.
  expectSpots<tOrlanControlTimeOrFreqModesRegMap>({
      R(0x00, kW, 32, 1, 0, 0, 0x700003F),
      Hole(0x00, kW, 4),
      F(0x00, kW, 7, 26, 26),
      F(0x00, kR, 2, 1, 1),
  });
  expectSpots<tOrlanAnalogInterfaceRegMap>({
      R(0x00, kW, 32, 1, 0, 0, 0xFC000000),
      F(0x04, kR, 2, 31, 31),
      R(0x08, kW, 32, 6, 4),
      F(0x08, kW, 6, 13, 12),
      F(0x08, kW, 8, 27, 20),
      R(0x38, kR, 32, 3, 4),
      F(0x48, kR, 1, 4, 4),
      P(13, kW, 32),
  });
  expectSpots<tOrlanCalibrationRegMap>({
      R(0x20, kW, 32, 6, 4),
      F(0x20, kW, 1, 23, 0),
  });
}

TEST(ModuleMapSpots, SmallBlocks) {
  // The widths differ within one block, while the registers still lie at multiples of 4.
  expectSpots<tAnalogTriggerRegs>({R(0x00, kW, 16), R(0x04, kW, 8), R(0x0C, kW, 32)});
  // Twelve elements from index 1 take indexes 1 to 12, so the next register has index 13.
  expectSpots<tBrisaAuxRegs>({P(0, kW, 32), P(1, kR, 32, 12), P(13, kW, 32), P(14, kR, 32, 4)});
  expectSpots<tCorvoSimDebugRegs>({
      P(3, kR, 32),
      R(0x14, kR, 32, 5, 4),
      P(10, kW, 32, 2),
      R(0x30, kW, 32, 20, 4),
      E(0x30, kW, 19, 0x7C),
  });
  expectSpots<tDspCoefficientPort>({
      R(0x00, kW, 32, 1, 0, 0, 0x3),
      F(0x00, kW, 3, 20, 16),
      R(0x04, kW, 32),
      R(0x08, kR, 32),
  });
  expectSpots<tDoubleWriteRegs>({R(0x00, kW, 32), R(0x04, kW, 32)});
  expectSpots<tSingleWriteReg>({F(0x00, kW, 1, 7, 0)});
  expectSpots<tTripleWriteRegs>({R(0x04, kW, 32), F(0x08, kW, 1, 0, 0)});
  expectSpots<tKelvorAuxControlRegMap>({R(0x00, kW, 32, 1, 0, 0, 0x1), F(0x00, kW, 1, 0, 0), P(1, kR, 32)});
  expectSpots<tKelvorChannelTableRegMap>({R(0x00, kW, 32, 8, 4), E(0x00, kW, 7, 0x1C)});
}

TEST(ModuleMapSpots, GorskSet) {
  // The write array at 0x30C shares its step of 16 with the read array at 0x304, which puts its
  // second element at 0x31C.
  expectSpots<tGorskModuleRegMaps>({
      R(0x0A4, kW, 32, 8, 8),
      R(0x804, kW, 32, 8, 4),
      R(0x840, kW, 32, 8, 4),
      R(0x304, kR, 32, 2, 16),
      R(0x30C, kW, 32, 2, 16),
      E(0x30C, kW, 1, 0x31C),
      P(41, kW, 32, 2),
  });
  expectSpots<tVibrex_TimingEngine>({
      R(0x08, kW, 32),
      R(0x0C, kR, 32),
      R(0x50, kW, 32),
      R(0x50, kR, 32),
      R(0x5C, kR, 32),
      R(0x68, kR, 32),
      R(0x94, kW, 32),
      P(26, kR, 32, 2),
  });
}

TEST(ModuleMapSpots, PradisSet) {
  expectSpots<tPradisModuleRegMaps>({R(0x800, kW, 32), R(0x804, kW, 32, 8, 4)});
  expectSpots<tPradisChannelTableRegs>({R(0x00, kW, 32), R(0x00, kR, 32)});
  expectSpots<tPradisTemperatureSensorRegs>({R(0x00, kW, 32), R(0x00, kR, 32)});
}

// Builds whole sets, because a block's base is known only to the set that places it. The sets are
// locals of the test, so they are gone before the fixture's bus and status.
class ModuleSetSpots : public tPlatformFixture {
 protected:
  template <class tSet>
  std::unique_ptr<tSet> build() {
    // Checked with EXPECT, since an ASSERT cannot be used in a function that returns a value.
    auto set = std::make_unique<tSet>(bus, status);
    EXPECT_EQ(status.getCode(), kSuccess);
    return set;
  }

  // Collects the bases in argument order, which ElementsAre then compares place by place.
  static std::vector<u32> basesOf(const auto&... maps) { return {maps.getBase()...}; }

  tRecordingBus bus;
  tStatus2 status;
};

// Where each set places the blocks that are easiest to misplace.
TEST_F(ModuleSetSpots, BlocksLieAtTheirBases) {
  // A base is added to the offsets in the tables above: power supply offset 0x00 of this set is
  // bus address 0x3C0.
  const auto falun = build<tFalunModuleRegMaps>();
  EXPECT_THAT(basesOf(falun->powerSupply, falun->frontPanelLeds, falun->timebaseMeasurer, falun->passFets),
              ElementsAre(0x3C0, 0x3B0, 0x3D0, 0x080));
  const auto gorsk = build<tGorskModuleRegMaps>();
  EXPECT_THAT(basesOf(gorsk->singleWrite, gorsk->teds, gorsk->tripleWrite, gorsk->analogTrigger),
              ElementsAre(0x030, 0x880, 0x090, 0x070));
  const auto jastro = build<tJastroModuleRegMaps>();
  EXPECT_THAT(basesOf(jastro->calibration, jastro->powerSupply, jastro->sharedResources, jastro->channelConfig),
              ElementsAre(0x600, 0x3C0, 0x380, 0x040));
  const auto kelvor = build<tKelvorModuleRegMaps>();
  EXPECT_THAT(basesOf(kelvor->auxControl, kelvor->channelTable, kelvor->tempSensor, kelvor->powerSupply),
              ElementsAre(0x070, 0x0E0, 0x060, 0xBA0));
  const auto lumbra = build<tLumbraModuleRegMaps>();
  EXPECT_THAT(basesOf(lumbra->excitationDac, lumbra->acExMeasDsp, lumbra->rawDataFifoAdapter, lumbra->tempSensor),
              ElementsAre(0xA20, 0xE80, 0xA00, 0x040));
  const auto morvik = build<tMorvikModuleRegMaps>();
  EXPECT_THAT(basesOf(morvik->accessoryC00, morvik->accessoryC50, morvik->pllDebounce, morvik->tempSensor),
              ElementsAre(0x700, 0x840, 0x140, 0x570));
  const auto orlan = build<tOrlanModuleRegMaps>();
  EXPECT_THAT(basesOf(orlan->calibration, orlan->accessoryC00, orlan->accessoryC20, orlan->sharedResources),
              ElementsAre(0x0C0, 0x2A0, 0x2C0, 0xD00));
  const auto pradis = build<tPradisModuleRegMaps>();
  EXPECT_THAT(basesOf(pradis->channelTable, pradis->temperatureSensor, pradis->analogTrigger),
              ElementsAre(0x140, 0x180, 0x600));
  const auto next = build<tPXIe8676ModuleRegMaps>();
  EXPECT_THAT(basesOf(next->healthMonitor, next->timebaseMeasurer, next->rawDataFifoAdapter, next->sharedResources),
              ElementsAre(0x1A0, 0x2A0, 0x4A0, 0xB00));
  const auto eskarel = build<tEskarelModuleRegMaps>();
  EXPECT_THAT(basesOf(eskarel->dacModulators, eskarel->powerControl, eskarel->inputTiming, eskarel->channelAux),
              ElementsAre(0x1000, 0x300, 0x800, 0x900));
  // Three sets share one comparison, so the position in the list tells which set is wrong.
  const auto brisa = build<tBrisaModuleRegMaps>();
  const auto corvo = build<tCorvoModuleRegMaps>();
  const auto dunmar = build<tDunmarModuleRegMaps>();
  EXPECT_THAT(basesOf(brisa->aux, corvo->simDebug, dunmar->analogTrigger, dunmar->fifoAdapter),
              ElementsAre(0x100, 0x100, 0x600, 0x040));
  const auto tone = build<tPuretoneGeneratorMaps>();
  EXPECT_THAT(basesOf(tone->pidStatus, tone->phaseIncrements, tone->initialPhaseIncrements, tone->streamMux),
              ElementsAre(0x050, 0x100, 0x180, 0x280));
}

}  // namespace
}  // namespace nQelPellam100
