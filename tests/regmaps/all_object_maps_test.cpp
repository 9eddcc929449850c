/*
 * Checks register maps in two ways, over a transport that records transfers instead of reaching
 * hardware. The first test builds the maps supplied by forEachObjectMap, writes and reads their
 * fields by identifier, and compares the recorded transfers with the maps' own rows. That shows
 * that code and rows agree, but not that the rows hold the right numbers. The second test
 * therefore compares chosen rows with literal tables of field positions, arrays, reset values and
 * reset rules. Spots find their map by name, so one last pass after the loop confirms that the
 * names in the field table belong to maps that were built.
 */
#include "regmaps/all_object_maps.h"

#include <gmock/gmock.h>

#include <charconv>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

// Nonzero, so a transfer that left out the window's base would show up at the wrong address:
// offset 0x70 must be recorded at 0x10070.
constexpr u32 kBase = 0x10000;

// Records a link's transfers as 8-bit accesses.
class tRecordingTransport : public tRecordingBus, public iRegisterLink {
  // Both link calls end in the recording bus's 8-bit accesses, so a map that talks through the
  // link leaves its trace in the same record as one that talks through the bus, and checkField can
  // examine either in the same way.
  u8 readRegister(u32 address, tStatus2& status) override { return read8(address, status); }
  void writeRegister(u32 address, u8 value, tStatus2& status) override { write8(address, value, status); }
};

// Builds the identifier that names a field by register offset and bit position, as opposed to
// makeFieldId, which uses the register's index and the field number. checkField expects
// translateFieldId to turn the first form into the second.
u32 accessIdOf(const tRegister& entry, u32 field) {
  // The read view is marked just for registers that cannot be written; one that can be both read
  // and written counts as writable and gets no mark.
  u32 id = entry.getOffset() | (entry.isWritable() ? 0 : tAccessId::kReadView);
  // Field 0 stands for the whole register, so it takes the whole-register mark instead of a bit
  // position.
  if (field == 0) return id | tAccessId::kWholeRegister;
  // Stores the field's lowest bit position in six bits in reverse order, from bit 29 down to bit
  // 24. A shift of 6 has bits 1 and 2 set, which land on bits 28 and 27 and add 0x18000000.
  for (u32 bit = 0; bit < 6; ++bit) id |= (entry.getRow().fields[field].shift >> bit & 1) << (29 - bit);
  return id;
}

// A field set to all ones by identifier must show in exactly its own bits, at the register's address and width.
void checkField(tRegisterMap& map, tRegister& entry, u32 field, tRecordingBus& bus) {
  SCOPED_TRACE(testing::Message() << "field " << field);
  tStatus2 status;
  const tRegisterRow& row = entry.getRow();
  const tBits bits = row.fields[field];
  const u32 id = makeFieldId(entry.getIndex(), field);
  const u32 address = kBase + entry.getOffset();
  // The field's largest value, moved down to bit 0: for bits 13:8 the mask 0x3F00 becomes 0x3F.
  // The cast needs fields of at most 32 bits, which still allows the upper half of a 64-bit
  // register, as its mask is shifted down before it is narrowed.
  const auto ones = static_cast<u32>(bits.mask >> bits.shift);

  if (entry.isWritable()) {
    // The cache may still hold a reset value or the field tested before. Clearing it first means
    // that the write can carry this field's bits and no others, which the exact comparison below
    // depends on.
    entry.replaceCache(0);
    map.writeField(id, ones, status);
    // ElementsAre with one element also fixes the number of transfers: a second write, or a read
    // to fetch the old value, would fail here. Taking the record also empties it, so the read
    // below starts afresh.
    EXPECT_THAT(bus.take(), ElementsAre(model::tAccess{model::tDirection::kWrite, row.width, address, bits.mask}));
  }
  // Not an alternative to the branch above: a read-write register goes through both.
  if (entry.isReadable()) {
    // The bus answers with just this field's bits set, so the value read back equals ones if the
    // map masks with the right bits and shifts them down. The next field of the same register
    // overwrites this answer.
    bus.answers[address] = bits.mask;
    EXPECT_EQ(map.readField(id, status), ones);
    EXPECT_THAT(bus.take(), ElementsAre(model::tAccess{model::tDirection::kRead, row.width, address, bits.mask}));
  }
  // Translation is tried just for tables that carry a version string; maps without one skip this
  // step.
  if (*map.getTable().version != '\0') {
    EXPECT_EQ(map.getTable().translateFieldId(accessIdOf(entry, field), status), id);
  }
  // One status object goes through the write, the read and the translation, and is examined once
  // after them.
  EXPECT_EQ(status.getCode(), kSuccess);
}

// Expects a freshly built map, since it examines what construction left in the record and in the
// caches before it touches a field.
void checkMap(tRegisterMap& map, tRecordingBus& bus) {
  SCOPED_TRACE(map.getTable().name);
  // Building a map may read the chip but must not write to it. Each also accepts an empty record,
  // so a map that reads nothing passes. Taking the record here keeps those reads out of the first
  // field's comparison.
  EXPECT_THAT(bus.take(), Each(Field(&model::tAccess::direction, model::tDirection::kRead)));

  u32 index = 0;
  for (tRegister* entry : map.getRegisters()) {
    SCOPED_TRACE(testing::Message() << "register index " << index);
    // Ends the check of this map on a null entry, because the lines below dereference it.
    ASSERT_NE(entry, nullptr);
    // An entry's index must equal its position in the list, because field identifiers are made
    // from that index. The increment comes before placeholders are skipped, so they count as
    // positions too.
    EXPECT_EQ(entry->getIndex(), index++);
    const tRegisterRow& row = entry->getRow();
    // After construction a register is dirty if its reset rule is kKeep, kLoad or kHardware, and
    // clean if it is kZero or kNone. This has to be tested before checkField, which replaces the
    // cache and writes.
    EXPECT_EQ(entry->isDirty(), row.reset != tResetRule::kNone && row.reset != tResetRule::kZero);
    // A placeholder holds a position in the index order but has no fields to exercise.
    if (entry->isPlaceholder()) continue;

    if (map.getTransport().getBus()) {
      // On a bus, an offset must be a multiple of the access size in bytes: a 32-bit register
      // needs a multiple of 4, while a 16-bit one may sit at 0x7E. Maps without a bus are exempt.
      EXPECT_EQ(entry->getOffset() % (row.width / 8), 0) << "the window does not align accesses";
    }
    // Starts at field 0, the whole register, and passes over the holes, which have no bits to set
    // or read.
    for (u32 field = 0; field < row.fields.size(); ++field) {
      if (!row.fields[field].empty()) checkField(map, *entry, field, bus);
    }
  }
  // Each field's transfers were taken as it was checked, so whatever remains here was caused by a
  // step that should not have touched the bus.
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST(AllObjectMaps, AreBuiltWithoutAWriteAndServeEveryField) {
  // The lambda is a template over the map type, so its body is compiled and run separately for
  // each type that forEachObjectMap passes, with a new transport each time.
  forEachObjectMap([]<class tMap>() {
    tStatus2 status;
    // Declared before the map that uses it, so it is destroyed after the map. It must also be new
    // for each map, or transfers of an earlier one would count as construction traffic.
    tRecordingTransport transport;
    const auto map = std::make_unique<tMap>(transport, kBase, status);
    EXPECT_EQ(status.getCode(), kSuccess);
    // The same object serves as the map's transport and as the record that the check reads.
    checkMap(*map, transport);
  });
}

// ---- Values from the maps' own register tables, where a slip in a description is likely: holes in the field
// numbers, the last field, arrays and strides, strobes and reset values.

// 'r': the register read at the offset, 'w': the one written there, 'b': one that does both.
struct tRegisterKey {
  // Must equal the name in the map's table exactly, as that is how a spot finds its map.
  std::string_view map;
  // Relative to the map's window, without kBase.
  u32 offset;
  char view;
  // In bits, and needed to tell views apart: tZorbelConfigPort has a 32-bit and an 8-bit write
  // view at offset 0x60.
  u32 width;
  // For example, tStreamCircuitRegMap has two 32-bit read-write views at 0x904: number 0 splits
  // into 27:0 and 31:28, number 1 has bits 21:12 as its field 2.
  u32 nth = 0;  // of several views that the first three do not tell apart, in index order
};

// Fields as "n=high:low", "n=bit" or "n=-" for a number that names no bits. The field count includes field 0 and
// the holes; 0 leaves it unchecked.
struct tFieldSpot {
  tRegisterKey key;
  // One more than the highest field number: a register whose last field is 11 has a count of 12.
  u32 fieldCount;
  // A selection, not a full list. Numbers left out are not compared, though the field count still
  // limits how many there are.
  std::string_view fields;
};

struct tArraySpot {
  // Names the first element; the others follow from count and stride.
  tRegisterKey key;
  u32 count;
  // Distance between neighbours in offset units: 4 elements from 0x900 with stride 16 lie at
  // 0x900, 0x910, 0x920 and 0x930.
  u32 stride;
};

// Bits that a flush clears from the cache, and what a first flush writes.
struct tValueSpot {
  tRegisterKey key;
  // A mask over the register. In tCounter at 0x1E, field 3 is bit 8, so the expected mask is
  // 0x100.
  u64 selfClearing;
  // The whole register's value, with fields in place: 0x0303 for tAI at 0x018 puts 3 into both 7:0
  // and 15:8.
  u64 resetValue;
};

// clang-format off
const tFieldSpot kFieldSpots[] = {
    // Bus interface.
    {{"tBusInterface", 0x70, 'r', 16}, 12, "1=0 11=10"},
    {{"tBusInterface", 0x72, 'r', 16}, 12, "1=- 2=6 3=7 11=15"},
    {{"tBusInterface", 0x74, 'r', 16}, 9, "1=- 2=9 8=15"},
    {{"tBusInterface", 0x76, 'r', 16}, 14, "1=0 13=12"},
    {{"tBusInterface", 0x78, 'w', 32}, 24, "1=0 11=10 12=- 13=16 23=26"},
    {{"tBusInterface", 0x7E, 'r', 16}, 14, "2=1 3=- 4=6 13=15"},
    {{"tBusInterface", 0x84, 'r', 16}, 11, "1=- 2=6 3=7 4=- 5=9 8=12 9=- 10=14"},
    {{"tBusInterface", 0x86, 'r', 16}, 3, "1=0 2=1"},
    // Configuration-port block.
    {{"tZorbelConfigPort", 0x10, 'r', 32}, 4, "1=0 2=- 3=16"},
    {{"tZorbelConfigPort", 0x40, 'w', 32}, 5, "1=0 4=3"},
    {{"tZorbelConfigPort", 0x48, 'r', 32}, 3, "1=7:0 2=8"},
    {{"tZorbelConfigPort", 0x60, 'w', 32}, 2, "1=31:0"},
    {{"tZorbelConfigPort", 0x60, 'w', 8}, 2, "1=7:0"},
    {{"tZorbelConfigPort", 0x108, 'r', 64}, 48, "1=0 5=4 6=- 7=8 36=- 37=48 42=- 43=56 47=60"},
    {{"tZorbelConfigPort", 0x110, 'b', 32}, 6, "1=2:0 2=- 3=10:8 4=- 5=18:16"},
    {{"tZorbelConfigPort", 0x114, 'b', 32}, 9, "1=3:0 2=7:4 8=31:28"},
    {{"tZorbelConfigPort", 0x130, 'w', 32}, 6, "1=7:0 4=10 5=11"},
    {{"tZorbelConfigPort", 0x134, 'r', 32}, 5, "1=7:0 2=8 3=- 4=16"},
    {{"tZorbelConfigPort", 0x138, 'b', 32}, 6, "2=1 3=- 4=3 5=4"},
    {{"tZorbelConfigPort", 0x13C, 'w', 32}, 2, "1=7:0"},
    {{"tZorbelConfigPort", 0x158, 'b', 64}, 3, "1=31:0 2=63:32"},
    // The ports' own maps.
    {{"tZorbelConfigPortSPI", 0x0, 'b', 32}, 11, "1=7:0 2=13:8 3=14 4=15 5=21:16 8=29:24 9=- 10=31"},
    {{"tZorbelConfigPortSPI", 0x4, 'b', 32}, 13, "1=4:0 2=5 5=13:8 8=21:16 9=22 11=30:24 12=31"},
    {{"tZorbelConfigPortSPI", 0x8, 'b', 32}, 13, "1=4:0 7=15 8=21:16 10=23 11=30:24 12=31"},
    {{"tZorbelConfigPortSPI", 0xC, 'b', 32}, 4, "1=7:0 2=- 3=23:16"},
    {{"tZorbelConfigPortParallel", 0x0, 'b', 32}, 8, "1=3:0 2=- 3=15:8 4=19:16 7=31:28"},
    {{"tZorbelConfigPortParallel", 0x4, 'b', 32}, 14, "1=5:0 2=- 3=8 5=10 6=- 7=12 9=14 10=- 11=18:16 12=- 13=31:24"},
    {{"tZorbelConfigPortParallel", 0x8, 'b', 32}, 2, "1=31:0"},
    {{"tZorbelConfigPortParallel", 0xC, 'b', 32}, 2, "1=31:0"},
    {{"tZorbelConfigPortI2C", 0x0, 'b', 32}, 5, "1=7:0 2=15:8 4=31:24"},
    {{"tZorbelConfigPortBitBanging", 0x0, 'b', 32}, 9, "1=0 6=5 7=- 8=7"},
    {{"tZorbelConfigPortFPGA", 0x0, 'b', 32}, 4, "2=15:8 3=31:16"},
    {{"tZorbelConfigPortFPGA", 0x4, 'b', 32}, 6, "2=15:8 3=16 4=- 5=31:20"},
    // Counter.
    {{"tCounter", 0x00, 'w', 16}, 14, "1=0 2=- 3=2 7=7 10=- 11=13 13=15"},
    {{"tCounter", 0x02, 'w', 16}, 12, "1=1:0 3=4:3 4=6:5 11=15"},
    {{"tCounter", 0x04, 'r', 32}, 2, "1=31:0"},
    {{"tCounter", 0x0C, 'w', 16}, 7, "2=6:1 3=12:7 6=15"},
    {{"tCounter", 0x0C, 'r', 32}, 29, "2=- 3=2 7=8 8=- 9=10 12=- 13=14 18=- 19=20 20=- 21=23 28=30"},
    {{"tCounter", 0x10, 'w', 16}, 9, "1=2:0 6=13:8 8=15"},
    {{"tCounter", 0x12, 'w', 16}, 5, "1=0 2=- 3=12:7 4=13"},
    {{"tCounter", 0x14, 'w', 16}, 10, "3=- 4=3 5=- 6=11:10 9=14"},
    {{"tCounter", 0x14, 'r', 32}, 2, "1=23:0"},
    {{"tCounter", 0x18, 'w', 32}, 2, "1=31:0"},
    {{"tCounter", 0x1C, 'w', 16}, 9, "1=5:0 4=10:8 7=- 8=15"},
    {{"tCounter", 0x1E, 'w', 16}, 4, "1=2:0 2=- 3=8"},
    {{"tCounter", 0x2C, 'w', 32}, 29, "1=- 2=3 14=15 15=- 16=19 19=22 20=- 21=24 28=31"},
    {{"tCounter", 0x30, 'w', 32}, 29, "1=- 2=3 15=- 16=19 20=- 28=31"},
    {{"tCounter", 0x34, 'w', 32}, 15, "1=- 2=7:6 3=9:8 14=31:30"},
    {{"tCounter", 0x38, 'w', 32}, 6, "1=5:0 2=- 3=13:8 4=- 5=21:16"},
    {{"tCounter", 0x3E, 'w', 16}, 11, "1=1:0 4=- 5=8 6=- 7=11:10 9=- 10=15:14"},
    // Endpoint.
    {{"tKrxEndpointRegMap", 0x2200, 'r', 32}, 3, "1=7:0 2=15:8"},
    {{"tKrxEndpointRegMap", 0x2204, 'b', 32}, 3, "1=0 2=1"},
    {{"tKrxEndpointRegMap", 0x2008, 'b', 32}, 2, "1=31:0"},
    {{"tKrxEndpointRegMap", 0x2080, 'b', 32}, 4, "1=0 2=1 3=2"},
    {{"tKrxEndpointRegMap", 0x2100, 'r', 32}, 2, "1=7:0"},
    {{"tKrxEndpointRegMap", 0x2400, 'w', 32}, 4, "1=17:0 2=- 3=31:30"},
    // Triggers.
    {{"tTriggers", 0x88, 'w', 8}, 4, "1=3:0 2=- 3=7"},
    {{"tTriggers", 0xA0, 'w', 16}, 6, "1=2:0 2=- 3=5 4=- 5=9:8"},
    {{"tTriggers", 0xA2, 'w', 16}, 7, "1=3:0 2=- 3=12 4=- 5=14 6=15"},
    {{"tTriggers", 0xA4, 'w', 16}, 17, "1=0 16=15"},
    {{"tTriggers", 0xA6, 'w', 16}, 10, "1=- 2=8 9=15"},
    {{"tTriggers", 0xA8, 'w', 8}, 2, "1=6:0"},
    {{"tTriggers", 0xB0, 'w', 16}, 8, "1=2:0 2=- 3=6:4 5=10:8 7=14:12"},
    {{"tTriggers", 0xBA, 'w', 8}, 3, "1=6:0 2=7"},
    {{"tTriggers", 0xCA, 'w', 16}, 6, "1=3:0 2=- 3=13:12 4=14 5=15"},
    {{"tTriggers", 0xCE, 'w', 8}, 9, "1=0 8=7"},
    {{"tTriggers", 0xD8, 'w', 16}, 13, "3=2 4=- 5=5:4 7=- 8=9:8 10=12:11 12=14"},
    {{"tTriggers", 0xDA, 'w', 16}, 4, "1=4:0 2=- 3=6"},
    {{"tTriggers", 0xDC, 'w', 32}, 7, "1=- 2=13:8 3=20:14 4=27:21 5=30:28 6=31"},
    {{"tTriggers", 0xDC, 'r', 16}, 3, "1=0 2=1"},
    {{"tTriggers", 0xE0, 'r', 16}, 17, "1=0 16=15"},
    {{"tTriggers", 0xE0, 'w', 16}, 2, "1=15:0"},
    {{"tTriggers", 0xE4, 'w', 32}, 17, "1=1:0 2=3:2 16=31:30"},
    {{"tTriggers", 0xF0, 'w', 8}, 2, "1=4:0"},
    {{"tTriggers", 0x100, 'w', 16}, 6, "1=8:0 2=- 3=11:10 4=- 5=15:13"},
    {{"tTriggers", 0x102, 'w', 16}, 4, "1=8:0 2=- 3=11:10"},
    {{"tTriggers", 0x106, 'w', 8}, 2, "1=7:0"},
    // Board services.
    {{"tBrdServices", 0x04, 'b', 32}, 2, "1=31:0"},
    {{"tBrdServices", 0x0C, 'w', 8}, 7, "1=0 2=1 3=- 4=3 6=5"},
    {{"tBrdServices", 0x0C, 'r', 8}, 2, "1=0"},
    {{"tBrdServices", 0x10, 'w', 8}, 2, "1=7:0"},
    {{"tBrdServices", 0x12, 'b', 8}, 9, "1=0 7=6 8=7"},
    {{"tBrdServices", 0x14, 'b', 8}, 5, "3=2 4=7:3"},
    {{"tBrdServices", 0x16, 'w', 8}, 5, "1=0 2=- 3=6 4=7"},
    {{"tBrdServices", 0x16, 'r', 8}, 2, "1=0"},
    {{"tBrdServices", 0x38, 'w', 16}, 10, "1=0 9=8"},
    {{"tBrdServices", 0x40, 'b', 32}, 33, "1=0 32=31"},
    {{"tBrdServices", 0x48, 'w', 16}, 4, "1=2:0 2=- 3=12:8"},
    {{"tBrdServices", 0x50, 'w', 32}, 5, "1=7:0 4=31:24"},
    {{"tBrdServices", 0x60, 'r', 32}, 2, "1=31:0"},
    {{"tBrdServices", 0x60, 'w', 8}, 3, "1=0 2=1"},
    {{"tBrdServices", 0x64, 'w', 16}, 2, "1=0"},
    {{"tBrdServices", 0x64, 'r', 32}, 2, "1=31:0"},
    {{"tBrdServices", 0x68, 'r', 32}, 4, "1=2:0 2=- 3=15:8"},
    {{"tBrdServices", 0x6C, 'w', 16}, 6, "1=2:0 2=- 3=7 5=9"},
    {{"tBrdServices", 0x70, 'w', 32}, 6, "1=0 2=1 3=- 4=16 5=17"},
    {{"tBrdServices", 0x7C, 'w', 8}, 2, "1=7:0"},
    // Stream circuit.
    {{"tStreamCircuitRegMap", 0x800, 'b', 32}, 17, "4=3 5=- 6=8 9=11 10=- 11=13 16=18"},
    {{"tStreamCircuitRegMap", 0x808, 'b', 32}, 4, "3=23:16"},
    {{"tStreamCircuitRegMap", 0x810, 'w', 32}, 2, "1=31:0"},
    {{"tStreamCircuitRegMap", 0x810, 'r', 32}, 2, "1=31:0"},
    {{"tStreamCircuitRegMap", 0x81C, 'b', 32}, 3, "1=15:0 2=31:16"},
    {{"tStreamCircuitRegMap", 0x820, 'b', 32}, 5, "1=24:0 2=29:25 3=30 4=31"},
    {{"tStreamCircuitRegMap", 0x828, 'b', 32}, 8, "1=1:0 2=- 3=8 4=- 5=29:28 6=- 7=31"},
    {{"tStreamCircuitRegMap", 0x834, 'b', 32}, 4, "1=23:0 2=30:24 3=31"},
    {{"tStreamCircuitRegMap", 0x838, 'b', 32}, 4, "1=15:0 2=- 3=31"},
    {{"tStreamCircuitRegMap", 0x840, 'b', 32}, 4, "1=1:0 2=2 3=3"},
    {{"tStreamCircuitRegMap", 0x880, 'r', 32}, 9, "6=11 7=- 8=31:16"},
    {{"tStreamCircuitRegMap", 0x884, 'r', 32}, 5, "1=- 2=11:8 4=31:16"},
    {{"tStreamCircuitRegMap", 0x8A4, 'r', 32}, 10, "1=- 2=1 5=7:4 6=- 7=11 8=- 9=31:16"},
    {{"tStreamCircuitRegMap", 0x8B0, 'r', 32}, 2, "1=15:0"},
    {{"tStreamCircuitRegMap", 0x900, 'b', 32}, 2, "1=0"},
    {{"tStreamCircuitRegMap", 0x904, 'b', 32, 0}, 3, "1=27:0 2=31:28"},
    {{"tStreamCircuitRegMap", 0x904, 'b', 32, 1}, 5, "1=- 2=21:12 3=- 4=31:28"},
    // Analog input.
    {{"tAI", 0x000, 'w', 32}, 26, "1=0 23=22 24=- 25=31"},
    {{"tAI", 0x000, 'r', 32}, 2, "1=31:0"},
    {{"tAI", 0x004, 'w', 32}, 15, "1=2:0 2=- 3=6:4 5=8 7=14:12 9=19:17 10=23:20 11=- 12=27:25 13=- 14=30:29"},
    {{"tAI", 0x008, 'r', 16}, 2, "1=15:0"},
    {{"tAI", 0x008, 'w', 32}, 5, "1=28:0 2=- 3=30 4=31"},
    {{"tAI", 0x00C, 'w', 32}, 5, "1=28:0 2=29 4=31"},
    {{"tAI", 0x010, 'w', 32}, 2, "1=28:0"},
    {{"tAI", 0x014, 'w', 16}, 12, "1=- 2=1 8=7 9=12:8 10=- 11=14"},
    {{"tAI", 0x018, 'w', 16}, 3, "1=7:0 2=15:8"},
    {{"tAI", 0x01A, 'w', 16}, 10, "1=- 2=3:1 3=4 4=6:5 5=- 6=8 7=- 8=11 9=12"},
    {{"tAI", 0x01C, 'w', 16}, 2, "1=11:0"},
    {{"tAI", 0x01E, 'w', 16}, 8, "1=3:0 2=5:4 3=8:6 4=11:9 7=14"},
    {{"tAI", 0x020, 'w', 8}, 2, "1=0"},
    {{"tAI", 0x028, 'w', 32}, 5, "1=3:0 2=- 3=7 4=8"},
    {{"tAI", 0x02C, 'w', 32}, 13, "1=5:0 2=6 3=7 7=21:16 8=- 9=23 10=29:24 11=- 12=31"},
    {{"tAI", 0x030, 'w', 32}, 5, "1=- 2=21:16 3=22 4=23"},
    // Analog output.
    {{"tAO", 0x00, 'r', 32}, 2, "1=31:0"},
    {{"tAO", 0x00, 'w', 32}, 2, "1=31:0"},
    {{"tAO", 0x40, 'w', 32}, 2, "1=3:0"},
    {{"tAO", 0x44, 'w', 32}, 2, "1=0"},
    {{"tAO", 0x48, 'w', 32}, 11, "1=- 2=8 4=15:10 7=23:18 8=- 9=25 10=31:26"},
    {{"tAO", 0x4C, 'w', 8}, 9, "1=0 8=7"},
    {{"tAO", 0x54, 'w', 16}, 11, "2=1 3=- 4=3 5=- 6=6 8=12:8 9=- 10=14"},
    {{"tAO", 0x56, 'w', 16}, 3, "1=7:0 2=15:8"},
    {{"tAO", 0x58, 'w', 32}, 2, "1=31:0"},
    {{"tAO", 0x58, 'r', 32}, 2, "1=31:0"},
    {{"tAO", 0x5C, 'w', 32}, 17, "1=2:0 2=3 15=30:28 16=31"},
    {{"tAO", 0x64, 'w', 32}, 17, "1=2:0 16=31"},
    {{"tAO", 0x68, 'w', 8}, 3, "1=- 2=7:4"},
    {{"tAO", 0x68, 'r', 8}, 9, "1=0 8=7"},
    {{"tAO", 0x69, 'w', 8}, 2, "1=0"},
    {{"tAO", 0x6A, 'w', 16}, 9, "1=- 2=3:1 3=- 4=7:5 5=10:8 8=14:13"},
    {{"tAO", 0x6C, 'w', 16}, 7, "4=3 5=- 6=12"},
    {{"tAO", 0x6E, 'w', 16}, 2, "1=11:0"},
    // Digital input.
    {{"tDI", 0x00, 'w', 8}, 4, "1=3:0 2=- 3=7"},
    {{"tDI", 0x00, 'r', 32}, 2, "1=31:0"},
    {{"tDI", 0x01, 'w', 8}, 3, "1=- 2=7"},
    {{"tDI", 0x04, 'w', 32}, 5, "1=- 2=11 3=13:12 4=15:14"},
    {{"tDI", 0x04, 'r', 32}, 2, "1=15:0"},
    {{"tDI", 0x08, 'r', 8}, 2, "1=7:0"},
    {{"tDI", 0x0C, 'w', 32}, 13, "1=5:0 7=21:16 8=- 9=23 11=- 12=31"},
    {{"tDI", 0x10, 'r', 32}, 3, "1=0 2=1"},
    {{"tDI", 0x18, 'r', 16}, 2, "1=15:0"},
    {{"tDI", 0x18, 'w', 32}, 3, "1=15:0 2=31:16"},
    {{"tDI", 0x1C, 'w', 32}, 17, "1=1:0 16=31:30"},
    {{"tDI", 0x20, 'w', 32}, 17, "1=1:0 16=31:30"},
    {{"tDI", 0x24, 'w', 32}, 8, "2=1 3=- 4=4 7=7"},
    {{"tDI", 0x28, 'w', 32}, 3, "1=1:0 2=3:2"},
    // Digital output.
    {{"tDO", 0x000, 'r', 32}, 2, "1=15:0"},
    {{"tDO", 0x000, 'w', 8}, 4, "1=0 3=2"},
    {{"tDO", 0x002, 'w', 8}, 3, "1=- 2=7:4"},
    {{"tDO", 0x008, 'w', 32}, 33, "1=0 11=10 32=31"},
    {{"tDO", 0x00C, 'w', 32}, 2, "1=31:0"},
    {{"tDO", 0x014, 'w', 32}, 6, "1=0 2=1 3=- 4=13:12 5=15:14"},
    {{"tDO", 0x018, 'w', 32}, 11, "1=- 2=8 4=15:10 7=23:18 8=- 9=25 10=31:26"},
    {{"tDO", 0x028, 'w', 32}, 17, "1=1:0 16=31:30"},
    {{"tDO", 0x030, 'w', 16}, 2, "1=11:0"},
    // Input timer.
    {{"tInTimer", 0x00, 'w', 32}, 29, "1=0 4=3 5=- 6=5 14=13 15=- 16=16 18=18 19=- 20=20 21=- 22=23 24=25 25=- 26=29 28=31"},
    {{"tInTimer", 0x00, 'r', 32}, 32, "1=- 2=1 3=- 4=4 17=17 18=- 19=19 31=31"},
    {{"tInTimer", 0x04, 'w', 32}, 23, "1=0 3=2 4=- 5=6:4 9=10 10=- 11=12 14=- 15=16 17=- 18=20 19=- 20=26:22 21=- 22=31"},
    {{"tInTimer", 0x04, 'r', 32}, 10, "1=0 2=- 3=4:2 5=9:8 7=13:12 9=15"},
    {{"tInTimer", 0x08, 'w', 32}, 20, "1=- 2=5 12=21:20 13=23:22 14=24 15=- 16=27 19=30"},
    {{"tInTimer", 0x14, 'r', 16}, 2, "1=15:0"},
    {{"tInTimer", 0x14, 'w', 32}, 2, "1=31:0"},
    {{"tInTimer", 0x24, 'w', 16}, 2, "1=15:0"},
    {{"tInTimer", 0x26, 'w', 16}, 9, "1=0 2=- 3=5 6=10:9 8=15:14"},
    {{"tInTimer", 0x2C, 'w', 32}, 22, "10=9 11=- 12=22 21=31"},
    {{"tInTimer", 0x30, 'w', 32}, 22, "1=0 11=- 12=22"},
    {{"tInTimer", 0x34, 'w', 32}, 11, "1=1:0 10=19:18"},
    {{"tInTimer", 0x38, 'w', 16}, 6, "1=0 5=4"},
    // Output timer.
    {{"tOutTimer", 0x00, 'w', 32}, 24, "1=0 2=- 3=4 8=9 9=- 10=12 11=- 14=16 15=- 16=21 21=26 22=- 23=29"},
    {{"tOutTimer", 0x00, 'r', 32}, 30, "16=15 17=- 18=17 19=- 20=21 29=30"},
    {{"tOutTimer", 0x1C, 'w', 32}, 20, "5=6:4 7=- 8=10 12=15:14 15=- 16=19 17=- 18=26:22 19=28:27"},
    {{"tOutTimer", 0x20, 'w', 32}, 19, "1=- 2=2 4=- 5=8:7 7=17 8=18 13=- 14=26 18=30"},
    {{"tOutTimer", 0x24, 'w', 16}, 9, "1=- 2=5 6=13:12 8=15"},
    {{"tOutTimer", 0x26, 'w', 16}, 4, "1=0 2=- 3=15:8"},
    {{"tOutTimer", 0x28, 'w', 32}, 22, "4=- 5=5 10=- 11=16 20=- 21=29"},
    {{"tOutTimer", 0x30, 'w', 32}, 10, "1=1:0 4=- 5=11:10 9=19:18"},
    {{"tOutTimer", 0x34, 'w', 16}, 5, "1=0 4=3"},
    // Generic timer.
    {{"tGenericTimer", 0x00, 'w', 32}, 13, "1=5:0 7=21:16 8=- 9=23 10=29:24 11=- 12=31"},
    {{"tGenericTimer", 0x08, 'w', 32}, 2, "1=2:0"},
};

// Arrays may interleave or share an offset. The three stream circuit arrays repeat together every
// 16, and tAO has 8 readable and 16 writable registers that both start at 0x00, told apart by
// their view.
const tArraySpot kArraySpots[] = {
    {{"tBusInterface", 0x76, 'r', 16}, 4, 2},
    {{"tKrxEndpointRegMap", 0x2080, 'b', 32}, 16, 4},
    {{"tKrxEndpointRegMap", 0x2100, 'r', 32}, 16, 4},
    {{"tKrxEndpointRegMap", 0x2400, 'w', 32}, 128, 4},
    {{"tTriggers", 0x88, 'w', 8}, 24, 1},
    {{"tTriggers", 0xA8, 'w', 8}, 8, 1},
    {{"tTriggers", 0xBA, 'w', 8}, 16, 1},
    {{"tTriggers", 0xCF, 'w', 8}, 8, 1},
    {{"tTriggers", 0xE8, 'w', 8}, 8, 1},
    {{"tTriggers", 0xF0, 'w', 8}, 8, 1},
    {{"tBrdServices", 0x18, 'w', 8}, 7, 1},
    {{"tBrdServices", 0x24, 'w', 16}, 7, 2},
    {{"tStreamCircuitRegMap", 0x900, 'b', 32}, 4, 16},
    {{"tStreamCircuitRegMap", 0x904, 'b', 32, 0}, 4, 16},
    {{"tStreamCircuitRegMap", 0x904, 'b', 32, 1}, 4, 16},
    {{"tAI", 0x020, 'w', 8}, 8, 1},
    {{"tAO", 0x00, 'r', 32}, 8, 4},
    {{"tAO", 0x00, 'w', 32}, 16, 4},
    {{"tAO", 0x4C, 'w', 8}, 8, 1},
};

// Covers strobes and reset values, and a few registers with two zeros that must have neither. For
// tTriggers at 0xD8, 0x0D10 sets bits 4, 8, 10 and 11.
const tValueSpot kValueSpots[] = {
    {{"tCounter", 0x00, 'w', 16}, 0xE295, 0},
    {{"tCounter", 0x14, 'w', 16}, 0x8, 0},
    {{"tCounter", 0x1C, 'w', 16}, 0x800, 0},
    {{"tCounter", 0x1E, 'w', 16}, 0x100, 0},
    {{"tCounter", 0x02, 'w', 16}, 0, 0},
    {{"tKrxEndpointRegMap", 0x2204, 'b', 32}, 0x3, 0},
    {{"tKrxEndpointRegMap", 0x2004, 'b', 32}, 0x3, 0},
    {{"tKrxEndpointRegMap", 0x2080, 'b', 32}, 0x7, 0},
    {{"tTriggers", 0xA0, 'w', 16}, 0x20, 0},
    {{"tTriggers", 0xD8, 'w', 16}, 0, 0x0D10},
    {{"tBrdServices", 0x12, 'b', 8}, 0x40, 0},
    {{"tAI", 0x018, 'w', 16}, 0, 0x0303},
    {{"tAI", 0x01A, 'w', 16}, 0, 0x000C},
    {{"tAO", 0x6A, 'w', 16}, 0, 0x0100},
    {{"tAO", 0x6C, 'w', 16}, 0, 0x1000},
    {{"tOutTimer", 0x20, 'w', 32}, 0x40000, 0},
    {{"tOutTimer", 0x24, 'w', 16}, 0, 0},
};
// What a reset does to the cache: kZero clears it, kKeep leaves it and marks it, kLoad loads the reset value and marks
// it, kHardware reads the chip and marks it; kNone is a register without a cache.
struct tResetSpot {
  tRegisterKey key;
  // Stated here independently of the row, because checkMap derives the expected dirty mark from
  // the row's own rule and would agree with a wrong one.
  tResetRule reset;
};

// kLoad with a reset value of 0 is not the same as kZero. tOutTimer at 0x24 starts with an empty
// cache either way, but kLoad also marks it, so a flush has something to write.
const tResetSpot kResetSpots[] = {
    {{"tZorbelConfigPort", 0x10, 'r', 32}, tResetRule::kZero},
    {{"tZorbelConfigPort", 0x44, 'b', 32}, tResetRule::kHardware},
    {{"tKrxEndpointRegMap", 0x2200, 'r', 32}, tResetRule::kZero},
    {{"tKrxEndpointRegMap", 0x2208, 'b', 32}, tResetRule::kKeep},
    {{"tTriggers", 0x88, 'w', 8}, tResetRule::kLoad},
    {{"tTriggers", 0xA2, 'w', 16}, tResetRule::kKeep},
    {{"tTriggers", 0xD8, 'w', 16}, tResetRule::kLoad},
    {{"tTriggers", 0xDC, 'r', 16}, tResetRule::kZero},
    {{"tBrdServices", 0x3C, 'b', 32}, tResetRule::kLoad},
    {{"tBrdServices", 0x04, 'b', 32}, tResetRule::kKeep},
    {{"tBrdServices", 0x0C, 'r', 8}, tResetRule::kZero},
    {{"tBrdServices", 0x70, 'w', 32}, tResetRule::kNone},
    {{"tStreamCircuitRegMap", 0x814, 'r', 32}, tResetRule::kZero},
    {{"tStreamCircuitRegMap", 0x818, 'b', 32}, tResetRule::kKeep},
    {{"tStreamCircuitRegMap", 0x81C, 'b', 32}, tResetRule::kLoad},
    {{"tStreamCircuitRegMap", 0x828, 'b', 32}, tResetRule::kKeep},
    {{"tStreamCircuitRegMap", 0x82C, 'b', 32}, tResetRule::kLoad},
    {{"tStreamCircuitRegMap", 0x904, 'b', 32, 1}, tResetRule::kKeep},
    {{"tAI", 0x000, 'w', 32}, tResetRule::kKeep},
    {{"tAI", 0x000, 'r', 32}, tResetRule::kZero},
    {{"tAI", 0x004, 'w', 32}, tResetRule::kLoad},
    {{"tAI", 0x01E, 'w', 16}, tResetRule::kKeep},
    {{"tAO", 0x48, 'w', 32}, tResetRule::kKeep},
    {{"tAO", 0x54, 'w', 16}, tResetRule::kLoad},
    {{"tAO", 0x68, 'r', 8}, tResetRule::kZero},
    {{"tDI", 0x01, 'w', 8}, tResetRule::kLoad},
    {{"tDI", 0x00, 'w', 8}, tResetRule::kKeep},
    {{"tDO", 0x000, 'w', 8}, tResetRule::kKeep},
    {{"tDO", 0x004, 'w', 32}, tResetRule::kLoad},
    {{"tDO", 0x000, 'r', 32}, tResetRule::kZero},
    {{"tInTimer", 0x04, 'w', 32}, tResetRule::kKeep},
    {{"tInTimer", 0x26, 'w', 16}, tResetRule::kLoad},
    {{"tOutTimer", 0x1C, 'w', 32}, tResetRule::kKeep},
    {{"tOutTimer", 0x24, 'w', 16}, tResetRule::kLoad},
};
// clang-format on

std::string describe(const tRegisterKey& key) {
  std::ostringstream text;
  // Gives text such as "tCounter +0x1c w16". The switch back to decimal matters, as a width of 16
  // would otherwise print as 10. The number among equal views is not shown.
  text << key.map << " +0x" << std::hex << key.offset << " " << key.view << std::dec << key.width;
  return text.str();
}

// Offset, width and direction must all match exactly. An 'r' key does not find a read-write
// register, even though that register can be read.
bool isViewOf(const tRegister& entry, const tRegisterKey& key) {
  const tRegisterRow& row = entry.getRow();
  if (entry.isPlaceholder() || entry.getOffset() != key.offset || row.width != key.width) return false;
  switch (key.view) {
    case 'r':
      return row.access == tAccess::kRead;
    case 'w':
      return row.access == tAccess::kWrite;
    // Takes 'b', and any letter other than 'r' and 'w' as well.
    default:
      return row.access == tAccess::kReadWrite;
  }
}

// Turns the right-hand side of a spot into bits: "-" gives an empty set, "14" a single bit, and
// "13:8" the mask 0x3F00 with shift 8.
tBits parseBits(std::string_view text) {
  if (text == "-") return {};
  const auto number = [](std::string_view digits) {
    u32 value = 0;
    // The view is a slice of a longer string with no terminator of its own, so the end is passed
    // explicitly. Text without leading digits leaves the value at 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
  };
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return tBits(number(text));
  // High bit first, then low bit, in the order of the notation.
  return {number(text.substr(0, colon)), number(text.substr(colon + 1))};
}

// Carries the names of the visited maps from one call to the next, so a single checker has to see
// all the maps before checkEveryMapWasSeen is asked.
class tSpotChecker {
 public:
  // Walks the four tables in full for each map and takes up the spots that bear its name, so the
  // order of maps and of table rows does not matter.
  void check(tRegisterMap& map) {
    const std::string_view name = map.getTable().name;
    for (const tFieldSpot& spot : kFieldSpots) {
      if (spot.key.map == name) checkFields(spot, find(map, spot.key));
    }
    for (const tArraySpot& spot : kArraySpots) {
      if (spot.key.map == name) checkArray(map, spot);
    }
    for (const tValueSpot& spot : kValueSpots) {
      if (spot.key.map == name) checkValues(spot, find(map, spot.key));
    }
    for (const tResetSpot& spot : kResetSpots) {
      if (spot.key.map != name) continue;
      // A register that is not found has already been reported by find, so the comparison is
      // simply left out.
      if (const tRegister* entry = find(map, spot.key)) {
        // The casts let a failure message show the two rules as plain numbers.
        EXPECT_EQ(static_cast<int>(entry->getRow().reset), static_cast<int>(spot.reset)) << describe(spot.key);
      }
    }
    // Stored as an owned string, because the set outlives the map whose table supplied the name.
    seen_.insert(std::string(name));
  }

  // A spot whose map name matches nothing would otherwise be passed over in silence and look like
  // a success. The names used in the other three tables also occur in the field table.
  void checkEveryMapWasSeen() const {
    for (const tFieldSpot& spot : kFieldSpots) EXPECT_TRUE(seen_.contains(std::string(spot.key.map))) << spot.key.map;
  }

 private:
  // Gathers the matching views in index order and picks number nth, counted from 0. If there are
  // too few, it records a failure and returns null, so callers must test the result but need not
  // report it again.
  static const tRegister* find(tRegisterMap& map, const tRegisterKey& key) {
    std::vector<const tRegister*> views;
    for (const tRegister* entry : map.getRegisters()) {
      if (isViewOf(*entry, key)) views.push_back(entry);
    }
    EXPECT_GT(views.size(), key.nth) << describe(key) << " is not described";
    return key.nth < views.size() ? views[key.nth] : nullptr;
  }

  static void checkFields(const tFieldSpot& spot, const tRegister* entry) {
    if (entry == nullptr) return;
    SCOPED_TRACE(describe(spot.key));
    const tRegisterRow& row = entry->getRow();
    // A count of 0 means that the number of fields is unknown and not compared.
    if (spot.fieldCount != 0) {
      EXPECT_EQ(row.fields.size(), spot.fieldCount);
    }
    std::string_view rest = spot.fields;
    while (!rest.empty()) {
      // The last item has no space after it; find then returns npos, and the minimum turns that
      // into the length of the rest.
      const size_t end = std::min(rest.find(' '), rest.size());
      const std::string_view item = rest.substr(0, end);
      // Drops the item and its space. For "1=- 2=6", end is 3 and four characters go, leaving
      // "2=6"; there end is 3 again, and the minimum stops at the three that remain, as removing
      // more is undefined.
      rest.remove_prefix(std::min(end + 1, rest.size()));
      const size_t equals = item.find('=');
      u32 field = 0;
      // Reads the number up to the equals sign, which each item must contain, since its position
      // also marks where the bits begin.
      std::from_chars(item.data(), item.data() + equals, field);
      const tBits expected = parseBits(item.substr(equals + 1));
      // A number beyond the row's fields counts as empty, so it fails against named bits without
      // an out-of-range access.
      const tBits actual = field < row.fields.size() ? row.fields[field] : tBits();
      EXPECT_EQ(actual.mask, expected.mask) << "field " << field;
      EXPECT_EQ(actual.shift, expected.shift) << "field " << field;
    }
  }

  static void checkArray(tRegisterMap& map, const tArraySpot& spot) {
    SCOPED_TRACE(describe(spot.key));
    const tRegister* first = find(map, spot.key);
    if (first == nullptr) return;
    std::vector<u32> offsets;
    for (const tRegister* entry : map.getRegisters()) {
      // Elements of one array share a single row object, so comparing addresses collects exactly
      // that array, even where another row has the same width and view at neighbouring offsets.
      if (&entry->getRow() == &first->getRow()) offsets.push_back(entry->getOffset());
    }
    std::vector<u32> expected;
    for (u32 n = 0; n < spot.count; ++n) expected.push_back(spot.key.offset + n * spot.stride);
    // Compares the complete lists, so a missing or surplus element, a wrong stride, a different
    // order or a key that names a later element all fail.
    EXPECT_EQ(offsets, expected);
  }

  static void checkValues(const tValueSpot& spot, const tRegister* entry) {
    if (entry == nullptr) return;
    SCOPED_TRACE(describe(spot.key));
    EXPECT_EQ(entry->getRow().selfClearing, spot.selfClearing);
    EXPECT_EQ(entry->getRow().resetValue, spot.resetValue);
  }

  std::set<std::string> seen_;
};

TEST(AllObjectMaps, HoldTheValuesOfTheirRegisterTables) {
  // Lives outside the lambda and is captured by reference, so the names it has seen add up over
  // all the maps.
  tSpotChecker checker;
  forEachObjectMap([&]<class tMap>() {
    // Needed to build the map but not examined here; the test above already checks that
    // construction succeeds.
    tStatus2 status;
    tRecordingTransport transport;
    const auto map = std::make_unique<tMap>(transport, kBase, status);
    checker.check(*map);
  });
  // Has to follow the loop, as the set of names is complete only then.
  checker.checkEveryMapWasSeen();
}

}  // namespace
}  // namespace nQelPellam100
