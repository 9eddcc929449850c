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

constexpr u32 kBase = 0x10000;

// Records a link's transfers as 8-bit accesses.
class tRecordingTransport : public tRecordingBus, public iRegisterLink {
  u8 readRegister(u32 address, tStatus2& status) override { return read8(address, status); }
  void writeRegister(u32 address, u8 value, tStatus2& status) override { write8(address, value, status); }
};

u32 accessIdOf(const tRegister& entry, u32 field) {
  u32 id = entry.getOffset() | (entry.isWritable() ? 0 : tAccessId::kReadView);
  if (field == 0) return id | tAccessId::kWholeRegister;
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
  const auto ones = static_cast<u32>(bits.mask >> bits.shift);

  if (entry.isWritable()) {
    entry.replaceCache(0);
    map.writeField(id, ones, status);
    EXPECT_THAT(bus.take(), ElementsAre(model::tAccess{model::tDirection::kWrite, row.width, address, bits.mask}));
  }
  if (entry.isReadable()) {
    bus.answers[address] = bits.mask;
    EXPECT_EQ(map.readField(id, status), ones);
    EXPECT_THAT(bus.take(), ElementsAre(model::tAccess{model::tDirection::kRead, row.width, address, bits.mask}));
  }
  if (*map.getTable().version != '\0') {
    EXPECT_EQ(map.getTable().translateFieldId(accessIdOf(entry, field), status), id);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

void checkMap(tRegisterMap& map, tRecordingBus& bus) {
  SCOPED_TRACE(map.getTable().name);
  EXPECT_THAT(bus.take(), Each(Field(&model::tAccess::direction, model::tDirection::kRead)));

  u32 index = 0;
  for (tRegister* entry : map.getRegisters()) {
    SCOPED_TRACE(testing::Message() << "register index " << index);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getIndex(), index++);
    const tRegisterRow& row = entry->getRow();
    EXPECT_EQ(entry->isDirty(), row.reset != tResetRule::kNone && row.reset != tResetRule::kZero);
    if (entry->isPlaceholder()) continue;

    if (map.getTransport().getBus()) {
      EXPECT_EQ(entry->getOffset() % (row.width / 8), 0) << "the window does not align accesses";
    }
    for (u32 field = 0; field < row.fields.size(); ++field) {
      if (!row.fields[field].empty()) checkField(map, *entry, field, bus);
    }
  }
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST(AllObjectMaps, AreBuiltWithoutAWriteAndServeEveryField) {
  forEachObjectMap([]<class tMap>() {
    tStatus2 status;
    tRecordingTransport transport;
    const auto map = std::make_unique<tMap>(transport, kBase, status);
    EXPECT_EQ(status.getCode(), kSuccess);
    checkMap(*map, transport);
  });
}

// ---- Values from the maps' own register tables, where a slip in a description is likely: holes in the field
// numbers, the last field, arrays and strides, strobes and reset values.

// 'r': the register read at the offset, 'w': the one written there, 'b': one that does both.
struct tRegisterKey {
  std::string_view map;
  u32 offset;
  char view;
  u32 width;
};

// Fields as "n=high:low", "n=bit" or "n=-" for a number that names no bits. The field count includes field 0 and
// the holes; 0 leaves it unchecked.
struct tFieldSpot {
  tRegisterKey key;
  u32 fieldCount;
  std::string_view fields;
};

struct tArraySpot {
  tRegisterKey key;
  u32 count;
  u32 stride;
};

// Bits that a flush clears from the cache, and what a first flush writes.
struct tValueSpot {
  tRegisterKey key;
  u64 selfClearing;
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
};

const tArraySpot kArraySpots[] = {
    {{"tBusInterface", 0x76, 'r', 16}, 4, 2},
};

const tValueSpot kValueSpots[] = {
    {{"tCounter", 0x00, 'w', 16}, 0xE295, 0},
    {{"tCounter", 0x14, 'w', 16}, 0x8, 0},
    {{"tCounter", 0x1C, 'w', 16}, 0x800, 0},
    {{"tCounter", 0x1E, 'w', 16}, 0x100, 0},
    {{"tCounter", 0x02, 'w', 16}, 0, 0},
};
// clang-format on

std::string describe(const tRegisterKey& key) {
  std::ostringstream text;
  text << key.map << " +0x" << std::hex << key.offset << " " << key.view << std::dec << key.width;
  return text.str();
}

bool isViewOf(const tRegister& entry, const tRegisterKey& key) {
  const tRegisterRow& row = entry.getRow();
  if (entry.isPlaceholder() || entry.getOffset() != key.offset || row.width != key.width) return false;
  switch (key.view) {
    case 'r':
      return row.access == tAccess::kRead;
    case 'w':
      return row.access == tAccess::kWrite;
    default:
      return row.access == tAccess::kReadWrite;
  }
}

tBits parseBits(std::string_view text) {
  if (text == "-") return {};
  const auto number = [](std::string_view digits) {
    u32 value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
  };
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return tBits(number(text));
  return {number(text.substr(0, colon)), number(text.substr(colon + 1))};
}

class tSpotChecker {
 public:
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
    seen_.insert(std::string(name));
  }

  void checkEveryMapWasSeen() const {
    for (const tFieldSpot& spot : kFieldSpots) EXPECT_TRUE(seen_.contains(std::string(spot.key.map))) << spot.key.map;
  }

 private:
  static const tRegister* find(tRegisterMap& map, const tRegisterKey& key) {
    const tRegister* found = nullptr;
    for (const tRegister* entry : map.getRegisters()) {
      if (!isViewOf(*entry, key)) continue;
      EXPECT_EQ(found, nullptr) << describe(key) << " is described twice";
      found = entry;
    }
    EXPECT_NE(found, nullptr) << describe(key) << " is not described";
    return found;
  }

  static void checkFields(const tFieldSpot& spot, const tRegister* entry) {
    if (entry == nullptr) return;
    SCOPED_TRACE(describe(spot.key));
    const tRegisterRow& row = entry->getRow();
    if (spot.fieldCount != 0) {
      EXPECT_EQ(row.fields.size(), spot.fieldCount);
    }
    std::string_view rest = spot.fields;
    while (!rest.empty()) {
      const size_t end = std::min(rest.find(' '), rest.size());
      const std::string_view item = rest.substr(0, end);
      rest.remove_prefix(std::min(end + 1, rest.size()));
      const size_t equals = item.find('=');
      u32 field = 0;
      std::from_chars(item.data(), item.data() + equals, field);
      const tBits expected = parseBits(item.substr(equals + 1));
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
      if (&entry->getRow() == &first->getRow()) offsets.push_back(entry->getOffset());
    }
    std::vector<u32> expected;
    for (u32 n = 0; n < spot.count; ++n) expected.push_back(spot.key.offset + n * spot.stride);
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
  tSpotChecker checker;
  forEachObjectMap([&]<class tMap>() {
    tStatus2 status;
    tRecordingTransport transport;
    const auto map = std::make_unique<tMap>(transport, kBase, status);
    checker.check(*map);
  });
  checker.checkEveryMapWasSeen();
}

}  // namespace
}  // namespace nQelPellam100
