/*
 * Checks register maps whose registers cache a value, pass it straight through, or do both,
 * depending on their kind. Typed accessors, field numbers and packed identifiers lead to the same
 * registers, and a recording bus shows which accesses result. The fixture clears the dirty marks
 * and the log left by construction, so a test sees just its own effects. The status is shared too
 * and has to be emptied with takeCode() before a step that should act, since most operations are
 * skipped under a failed one. The last test runs a map over a byte-wide link instead.
 */
#include <gmock/gmock.h>

#include <vector>

#include "tests/registers/maps/sample.h"
#include "tests/registers/maps/sample_accessory.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Flushing a map ends with a read at this offset.
constexpr u32 kStatusOffset = 0xFC;
// Index 7 is in the register list but cannot be reached as a register.
constexpr u32 kPlaceholder = 7;
// Valid indices are 0 to 12, so this is the first one refused.
constexpr u32 kRegisterCount = 13;

class RegisterMap : public tPlatformFixture {
 protected:
  // Construction marks registers dirty and reads the wide one; without this, flushes and logs in
  // the tests would include those leftovers.
  RegisterMap() {
    for (tRegister* entry : map.getRegisters()) entry->clearDirty();
    bus.take();
  }

  i32 takeCode() {
    const i32 code = status.getCode();
    releaseStatus2(status);
    return code;
  }

  // The status and the bus are declared before the map because its constructor uses both.
  tStatus2 status;
  tRecordingBus bus{kStatusOffset};
  tSample map{bus, status};
};

std::vector<u32> dirtyIndices(const tRegisterMap& map) {
  std::vector<u32> indices;
  for (const tRegister* entry : map.getRegisters()) {
    if (entry->isDirty()) indices.push_back(entry->getIndex());
  }
  return indices;
}

TEST_F(RegisterMap, ConstructionAppliesTheResetRulesAndWritesNothing) {
  bus.answers[0x1018] = 0x1122334455667788;
  tSample fresh(bus, 0x1000, status);
  // The wide register is the one that takes its first value from the bus rather than from a reset
  // value.
  EXPECT_THAT(bus.take(), ElementsAre(R64(0x1018)));
  EXPECT_THAT(dirtyIndices(fresh), ElementsAre(0, 2, 7, 8, 9, 10, 11, 12));
  EXPECT_EQ(fresh.control.getRegister(), 0x300);
  EXPECT_EQ(fresh.getRegisters()[kPlaceholder]->getRegister(), 0x13);

  fresh.wide.writeBits63To32(1, status);
  fresh.inner.reg008W.flush(status);
  // The low half 0x55667788 comes from the read at construction. The inner register was dirty from
  // the start, so an unforced flush writes its 0.
  EXPECT_THAT(bus.take(), ElementsAre(W64(0x1018, 0x155667788), W32(0x1108, 0)));

  setTStatus2(status, kBadState);
  tSample stillborn(bus, status);
  EXPECT_THAT(bus.take(), IsEmpty());
  EXPECT_THAT(dirtyIndices(stillborn), IsEmpty());
}

// A reset brings control back to 0x300 and state to 0, but leaves the 0x77 in both, along with its
// dirty mark.
TEST_F(RegisterMap, LaterResetKeepsCachesThatHaveNoResetValue) {
  map.control.writeMode(5, status);
  map.both.writeRegister(0x77, status);
  map.state.setField(0, 3, status);
  map.reset(status);
  EXPECT_EQ(map.control.getRegister(), 0x300);
  EXPECT_EQ(map.both.getRegister(), 0x77);
  EXPECT_TRUE(map.both.isDirty());
  EXPECT_EQ(map.state.getRegister(), 0);
}

TEST_F(RegisterMap, CachedRegisterIsWrittenOnlyWhenChangedOrForced) {
  // Mode is 0 already, so nothing becomes dirty; writing the whole value 0x300 over itself is
  // skipped likewise.
  map.control.setMode(0, status).flush(status);
  map.control.writeRegister(0x300, status);
  EXPECT_THAT(bus.take(), IsEmpty());

  // 0x1E cut to three bits is 6, and go is bit 5: 0x300 + 0x20 + 6 = 0x326.
  map.control.setMode(0x1E, status).writeGo(1, status);  // the mode is cut to its three bits
  // Adds no access: go clearing itself after the write does not make the register dirty.
  map.control.flush(status);
  map.control.writeBits2To0(6, status, true);
  map.control.writeField(0, 0x8000, status);
  map.control.writeBits(tBits(11, 8), 0xA, status);
  EXPECT_THAT(bus.take(), ElementsAre(W16(0x20, 0x326), W16(0x20, 0x306), W16(0x20, 0x8000), W16(0x20, 0x8A00)));
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(RegisterMap, FailedWriteStaysDirtyButLosesItsSelfClearingBits) {
  bus.failure = kTransferTimeout;
  map.control.writeGo(1, status);
  EXPECT_EQ(takeCode(), kTransferTimeout);
  EXPECT_TRUE(map.control.isDirty());
  // The go bit is gone although the write failed, so a retry has to set it again.
  EXPECT_EQ(map.control.getGo(), 0);

  map.both.writeRegister(1, status);
  EXPECT_FALSE(map.both.isDirty());
}

TEST_F(RegisterMap, ViewsAtOneOffsetAreSeparate) {
  bus.answers[0x20] = 2;
  EXPECT_EQ(map.state.readBit1(status), 1);
  // Control cannot be read from the bus, so its cached 0x300 is returned; the answer 2 belongs to
  // the state view at the same offset.
  EXPECT_EQ(map.control.readField(0, status), 0x300);
  EXPECT_THAT(bus.take(), ElementsAre(R8(0x20)));

  map.state.setField(1, 1, status);
  EXPECT_EQ(map.state.getField(0, status), 3);
  // Changing the cache of a read view does not mark it dirty, as there is nothing to write back.
  EXPECT_THAT(dirtyIndices(map), IsEmpty());
}

TEST_F(RegisterMap, RefreshReplacesAnUnflushedValueAndLeavesItDirty) {
  bus.answers[0x04] = 0x4200;
  map.both.setBits15To8(7, status);
  // The bus value wins over the pending 7. The mark stays, so a later flush would write the value
  // just read.
  EXPECT_EQ(map.both.readField(1, status), 0x42);
  EXPECT_TRUE(map.both.isDirty());
}

TEST_F(RegisterMap, UnderAFailedStatusOnlyRefreshChangesACache) {
  setTStatus2(status, kBadState);
  map.both.setBit31(1, status).writeBits15To8(1, status, true);
  map.both.writeRegister(1, status);
  map.command.writeDirect(1, status);
  map.flushAll(status, true);
  // Reading by field number answers all ones and leaves the cache at 0, whereas the typed reads
  // further down go through a refresh.
  EXPECT_EQ(map.both.readField(0, status), 0xFFFFFFFF);
  EXPECT_EQ(map.both.getRegister(), 0);
  EXPECT_EQ(map.state.getField(1, status), 0xFFFFFFFF);
  EXPECT_EQ(map.fifo.readField(0, status), 0xFFFFFFFF);
  EXPECT_EQ(map.fifo.readDirect(status), 0xFFFF);
  EXPECT_EQ(map.command.getField(0, status), 0xDEADBEEF);

  // The refresh fills the cache with ones instead of going to the bus, so state holds 0xFF
  // afterwards.
  EXPECT_EQ(map.state.readBit0(status), 1);
  EXPECT_EQ(map.state.getRegister(), 0xFF);
  EXPECT_EQ(map.wide.readRegister(status), ~u64{0});
  EXPECT_THAT(bus.take(), IsEmpty());

  // The status register is read from the bus even under a failed status.
  map.readStatusRegister(status);
  EXPECT_THAT(bus.take(), ElementsAre(R32(kStatusOffset)));
}

TEST_F(RegisterMap, DirectRegistersKeepNothing) {
  bus.answers = {{0x0C, 0x1234}, {0x10, 0x56}};
  map.command.writeDirect(0xF00F, status);
  // 0x13 is cut to 3 and shifted to 0x30; the bits of the previous 0xF00F are not kept.
  map.command.writeDirectBits7To4(0x13, status);
  map.port.writeField(1, 9, status);
  EXPECT_EQ(map.fifo.readDirectBits7To4(status), 3);
  EXPECT_EQ(map.port.readField(1, status), 5);
  EXPECT_THAT(bus.take(), ElementsAre(W16(0x08, 0xF00F), W16(0x08, 0x30), W32(0x10, 0x90), R16(0x0C), R32(0x10)));
}

TEST_F(RegisterMap, WriteThroughRegisterAlwaysReachesTheBus) {
  map.through.writeBits3To0(5, status);
  map.through.writeBit8(1, status);
  // Sent although the field is unchanged. The value is 5 and not 0x105, so bit 8 does not last
  // beyond its own write.
  map.through.writeBits3To0(5, status);
  // Changes neither the bus nor the dirty mark; a write is what sends a value.
  map.through.setBits3To0(6, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x14, 5), W32(0x14, 0x105), W32(0x14, 5)));
  EXPECT_FALSE(map.through.isDirty());
}

// A row lists the codes of six operations in a fixed order, 0 meaning accepted. Control refuses a
// refresh but accepts readField, which is served from its cache; state accepts setField but no
// write; port has no cache, so getField is refused while readField works.
TEST_F(RegisterMap, EachKindRefusesWhatItLacks) {
  constexpr i32 W = kNotWritable;
  constexpr i32 R = kNotReadable;
  const struct {
    tRegister& target;
    std::vector<i32> codes;  // flush, refresh, setField, writeField, getField, readField
  } kinds[] = {
      {map.control, {0, R, 0, 0, 0, 0}},      {map.state, {W, 0, 0, W, 0, 0}}, {map.both, {0, 0, 0, 0, 0, 0}},
      {map.command, {W, R, W, 0, R, R}},      {map.fifo, {W, R, W, W, R, 0}},  {map.port, {W, R, W, 0, R, 0}},
      {map.inner.reg004, {0, R, W, 0, R, R}},
  };
  for (const auto& [target, expected] : kinds) {
    std::vector<i32> codes;
    // The code is taken after every operation, because a failure left in the status would decide
    // the result of the next.
    target.flush(status, true), codes.push_back(takeCode());
    target.refresh(status), codes.push_back(takeCode());
    target.setField(0, 1, status), codes.push_back(takeCode());
    target.writeField(0, 1, status), codes.push_back(takeCode());
    target.getField(0, status), codes.push_back(takeCode());
    target.readField(0, status), codes.push_back(takeCode());
    EXPECT_EQ(codes, expected) << "register index " << target.getIndex();
  }
}

// Unlike the typed accessors, which cut a value, access by number refuses one that is too wide: 8
// for the three-bit mode, 16 for a four-bit field. Control has a gap at field 2 and ends before
// field 4.
TEST_F(RegisterMap, AccessByFieldNumberIsChecked) {
  const struct {
    tRegister& target;
    u32 field;
    u32 value;
    i32 code;
  } refused[] = {
      {map.control, 2, 0, kBadSelector},       {map.control, 4, 0, kBadSelector}, {map.control, 1, 8, kBadDataSize},
      {map.control, 0, 0x10000, kBadDataSize}, {map.wide, 0, 0, kBadSelector},    {map.port, 1, 16, kBadDataSize},
  };
  for (const auto& [target, field, value, code] : refused) {
    target.writeField(field, value, status, true);
    EXPECT_STREQ(status.getFile(), "tsample");
    EXPECT_EQ(takeCode(), code);
  }
  // The refused writes were forced, yet the cache is as before.
  EXPECT_EQ(map.control.getRegister(), 0x300);

  EXPECT_EQ(map.state.readField(3, status), 0xFF);
  EXPECT_EQ(takeCode(), kBadSelector);
  EXPECT_EQ(map.inner.reg008R.getField(3, status), 0xFFFFFFFF);
  // Modules report their own source name, which differs from that of the outer registers.
  EXPECT_STREQ(status.getFile(), "pxie_vx/rbm/tSampleModule");
  EXPECT_THAT(bus.take(), IsEmpty());
}

// The primitives write counts less one, which an empty list makes all ones: a typed field takes its low bits.
TEST_F(RegisterMap, ATypedFieldKeepsTheLowBitsOfAWiderValue) {
  map.control.writeMode(0xFFFFFFFF, status);
  // 2 has a clear lowest bit, so go stays 0; 9 is cut to 1, which gives 0x301.
  map.control.setGo(2, status).writeMode(9, status);
  EXPECT_EQ(takeCode(), kSuccess);
  EXPECT_THAT(bus.take(), ElementsAre(W16(0x20, 0x307), W16(0x20, 0x301)));
}

TEST_F(RegisterMap, LayoutLookupsAnswerZeroForAGap) {
  EXPECT_EQ(map.control.getFieldMask(0, status), 0xFFFF);
  // A gap is no error in a lookup, though writing to it is; a number past the last field is
  // refused in both.
  EXPECT_EQ(map.control.getFieldMask(2, status), 0);
  EXPECT_EQ(map.control.getFieldShift(3, status), 5);
  EXPECT_EQ(takeCode(), kSuccess);
  EXPECT_EQ(map.control.getFieldMask(4, status), 0xFFFFFFFF);
  EXPECT_EQ(takeCode(), kBadSelector);
}

TEST_F(RegisterMap, IdentifiersCarryIndexAndFieldNumber) {
  // The index sits in the low bits. The low five bits of the field number start at bit 27, while
  // its 32 goes to bit 26 and its 64 to bit 25. So 70 = 64 + 4 + 2 sets bits 25, 29 and 28, and 33
  // = 32 + 1 sets bits 26 and 27.
  constexpr u32 kField70OfBoth = 0x32000002;
  EXPECT_EQ(makeFieldId(2, 70), kField70OfBoth);
  EXPECT_EQ(fieldNumberOf(0x0C000000), 33);

  map.setField(kField70OfBoth, 1, status);
  EXPECT_TRUE(map.isDirty(kField70OfBoth, status));
  map.flushRegister(kField70OfBoth, status);
  // Adds no access, since the first flush left the register clean.
  map.flushRegister(kField70OfBoth, status);
  map.writeFieldById(makeFieldId(11, 1), 9, status);
  // An identifier equal to the bare index means field 0, the whole register.
  EXPECT_EQ(map.getField(2, status), 0x80000000);
  EXPECT_EQ(map.readField(2, status), 0);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x04, 0x80000000), W32(0x48, 9), R32(0x04)));
  EXPECT_EQ(map.getRegisterOffset(10, status), 0x44);
  // The lookup gives null without an error, so a caller has to check the pointer; writing through
  // the same index fails.
  EXPECT_EQ(map.getRegister(kPlaceholder, status), nullptr);
  EXPECT_EQ(takeCode(), kSuccess);

  map.writeField(kPlaceholder, 1, status);
  EXPECT_EQ(takeCode(), kBadSelector);
  map.markDirty(kRegisterCount, status);
  EXPECT_STREQ(status.getFile(), "tSample");
  EXPECT_EQ(takeCode(), kBadSelector);
}

TEST_F(RegisterMap, FlushAllGoesInIndexOrderAndAlwaysReadsBack) {
  map.inner.flushAll(status);
  map.inner.flushAll(status);
  // The order is that of the indices, not of the offsets: 0x108 comes before 0x100. The second
  // flush finds nothing dirty but still reads the status register.
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x108), W32(0x100), R32(kStatusOffset), R32(kStatusOffset)));
  map.inner.flushAll(status, true);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x108), W32(0x100), R32(kStatusOffset)));

  map.markDirty(kPlaceholder, status);
  map.flushAll(status);
  // A dirty placeholder is passed over without a write or an error.
  EXPECT_THAT(bus.take(), ElementsAre(R32(kStatusOffset)));
  EXPECT_EQ(takeCode(), kSuccess);

  bus.failure = kTransferTimeout;
  map.inner.flushAll(status, true);
  // After the first failure the other register is not written, but the read back still happens.
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x108), R32(kStatusOffset)));
}

// Turns identifiers built from an offset into those built from an index and a field number. The
// result does not depend on the status, and whole registers come out as the bare index.
TEST_F(RegisterMap, AccessIdentifiersAreTranslatedWhateverTheStatus) {
  setTStatus2(status, kBadState);
  EXPECT_EQ(tSampleModule::translateFieldId(0x0C000008, status), 0x18000000u);  // register 0, field 3
  EXPECT_EQ(tSampleModule::translateFieldId(0x64000008, status), 0x08000001u);  // register 1, field 1
  EXPECT_EQ(tSampleModule::translateFieldId(0xE0000008, status), 1);
  EXPECT_EQ(tSampleModule::translateFieldId(0x80000004, status), 2);
  // Clears the earlier failure so that takeCode() in the loop sees the error of the translation
  // itself.
  releaseStatus2(status);

  // No field at that bit; a selector in a whole register; no read view; no register.
  for (const u32 unknown : {0x20000008u, 0x90000008u, 0xC0000000u, 0x8000000Cu}) {
    EXPECT_EQ(tSampleModule::translateFieldId(unknown, status), kInvalidFieldId);
    EXPECT_EQ(takeCode(), kBadSelector);
  }
}

TEST_F(RegisterMap, ElementBeyondTheCountTouchesNoCacheAndNoBus) {
  // Index 2 is past the end, yet the call returns a usable reference, so callers need no null
  // check; operations on that element have no effect.
  auto& spare = map.left.at(2, status);
  spare.readRegister(status);
  EXPECT_EQ(takeCode(), kBadSelector);
  spare.writeBits6To0(1, status, true);  // not even with a good status
  spare.refresh(status);
  EXPECT_THAT(bus.take(), IsEmpty());
  EXPECT_THAT(dirtyIndices(map), IsEmpty());
  for (const auto& element : map.left) EXPECT_EQ(element.getRegister(), 0);

  setTStatus2(status, kBadOffset);
  static_cast<iRegisterArray&>(map.right).at(0xFFFFFFFF, status).writeRegister(1, status);
  // The earlier kBadOffset is kept: a bad index does not replace the first failure.
  EXPECT_EQ(takeCode(), kBadOffset);
}

TEST_F(RegisterMap, ArraysShareTheirLockRecord) {
  const tArrayLock* lock = map.right.at<1>().getLock();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock, map.left.at<1>().getLock());
  EXPECT_EQ(lock->number, 1);
  // The record points to the first element of the left array even when it is reached from the
  // right one.
  EXPECT_EQ(lock->first, &map.left.at<0>());
  EXPECT_TRUE(lock->sync.isOpen());
  EXPECT_EQ(map.control.getLock(), nullptr);
}

TEST(RegisterLink, CarriesBytesAndHasNoStatusRegister) {
  struct tLink : iRegisterLink {
    u8 readRegister(u32 address, tStatus2&) override { return static_cast<u8>(0x80 + address); }
    void writeRegister(u32 address, u8 value, tStatus2&) override { writes.emplace_back(address, value); }
    std::vector<std::pair<u32, u8>> writes;
  } link;
  tStatus2 status;
  tSampleAccessory map(link, status);
  EXPECT_EQ(map.reg012.readRegister(status), 0x92);
  // The cached 0x92 keeps its upper bits while the low two become 1, which gives 0x91.
  map.reg012.setBits1To0(1, status);
  map.flushAll(status);
  // Just the one write: this link offers no status register for the flush to read back.
  EXPECT_THAT(link.writes, ElementsAre(Pair(0x12, 0x91)));
}

}  // namespace
}  // namespace nQelPellam100
