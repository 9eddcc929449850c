#include "regmaps/all_object_maps.h"

#include <gmock/gmock.h>

#include <memory>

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

}  // namespace
}  // namespace nQelPellam100
