/*
 * Drives two generated register maps and a top map that holds such maps, with a recording bus in
 * place of hardware. An identifier picks a register, a view and a field; the map updates a shadow
 * copy and, for reads, writes, flushes and refreshes, goes to the bus. Tests compare the exact
 * accesses, the shadow and the reported code and line. The bus log and the status are shared by
 * the steps of a test, so take() and takeError() empty them between steps, and an error left in
 * the status would turn later operations into no-ops.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/registers/maps/made_top.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Bus offsets in the expectations include this base: the register at 0x20 shows up as 0x1020.
constexpr u32 kBase = 0x1000;
// Negative codes are failures and positive ones warnings; a warning does not stop later
// operations.
constexpr i32 kBusFailure = -12345;
constexpr i32 kBusWarning = 12345;
// Needs more than 32 bits, so no value of a 32-bit register can be mistaken for it.
constexpr u64 kUntouched = 0x5A5A5A5A5A;

// The order matters: it is the position in the served strings below, and the line numbers expected
// from the keyed map are computed from it.
enum class tOp { kGet, kSet, kRead, kWrite, kFlush, kRefresh };
constexpr tOp kOps[] = {tOp::kGet, tOp::kSet, tOp::kRead, tOp::kWrite, tOp::kFlush, tOp::kRefresh};

// On a refused identifier these two store 0 in the caller's value; the others have no value to
// store.
constexpr bool delivers(tOp op) { return op == tOp::kGet || op == tOp::kRead; }

// Runs one operation and returns what it delivered, or kUntouched if it stored nothing. Writes and
// flushes are forced, so they reach the bus even when the shadow is unchanged.
u64 run(tOp op, iFieldIdRegMap& map, u32 id, tStatus2& status, u32 index = 0) {
  u64 value = kUntouched;
  if (op == tOp::kGet) map.getField(id, value, status, index);
  if (op == tOp::kSet) map.setField(id, 1, status, index);
  if (op == tOp::kRead) map.readField(id, value, status, index);
  if (op == tOp::kWrite) map.writeField(id, 1, true, status, index);
  if (op == tOp::kFlush) map.flushRegister(id, true, status, index);
  if (op == tOp::kRefresh) map.refreshRegister(id, status, index);
  return value;
}

class BlockMap : public tPlatformFixture {
 protected:
  // The code and the line since the last call.
  std::pair<i32, u32> takeError() {
    // Copied first, because the release clears the status for the next step.
    const std::pair error{status.getCode(), status.getLine()};
    releaseStatus2(status);
    return error;
  }

  // The count goes in as the capacity and comes back as the number of fields. Call this with a
  // good status: under a failed one the count stays 64 and the arrays are not filled.
  std::vector<std::pair<u32, u64>> layout(iFieldIdRegMap& map, u32 id) {
    u32 count = 64;
    u32 kinds[64];
    u64 masks[64];
    map.getFieldLayout(id, count, kinds, masks, status);
    std::vector<std::pair<u32, u64>> fields;
    for (u32 i = 0; i < count; ++i) fields.emplace_back(kinds[i], masks[i]);
    return fields;
  }

  // Declared before the maps, which are constructed with a reference to it.
  tRecordingBus bus;
  tStatus2 status;
  tMade_OffsetBlock plain{bus, kBase};
  tMade_KeyedBlock keyed{bus, kBase};
};

// An identifier has bit 31 for a whole register and bit 30 for the read view. Bits 29 to 25 hold
// the lowest bit of a field in mirrored order, bit 29 counting 1 and bit 25 counting 16. So
// 0x08000020 is the field from bit 4 of the register at 0x20, 0x28000020 names bit 1 + 4 = 5
// inside it, and 0x3E000008 names bit 31.
TEST_F(BlockMap, EachOperationServesOnlyItsViewsAndStorage) {
  const struct {
    iFieldIdRegMap& map;
    u32 id;
    std::string served;  // get, set, read, write, flush, refresh
  } cases[] = {
      {plain, 0x80000020, "gs-wf-"}, {plain, 0xBF000020, "gs-wf-"},  // a whole register, whatever the selector
      {plain, 0x08000020, "gs-wf-"}, {plain, 0x28000020, "----f-"},  // a field, and a bit inside it
      {plain, 0xC0000020, "g-r--r"}, {plain, 0x60000020, "g-r--r"},  // the read view at the same offset
      {plain, 0x80000004, "gsrwfr"}, {plain, 0xC0000004, "------"},  // one record for both directions
      {plain, 0xC0000008, "gsrwfr"}, {plain, 0x40000008, "----fr"},  // a read layout has no fields of its own
      {plain, 0x3E000008, "gs-wfr"},                                 // a write-only field
      {plain, 0x8000000C, "---wf-"}, {plain, 0x80000024, "------"},  // direct; no register
      {keyed, 0x80B00000, "g-r--r"}, {keyed, 0xC0B00000, "------"},  // here only a read view's fields have bit 30,
      {keyed, 0x44B00000, "g-r---"}, {keyed, 0x04B00000, "-----r"},  // so they do not name their register
      {keyed, 0xC0C00000, "--rwf-"}, {keyed, 0x04C00000, "---wf-"},  // direct, with a write-only field
      {keyed, 0x80000000, "------"},                                 // an offset is no key
  };
  for (const auto& [map, id, served] : cases) {
    for (const tOp op : kOps) {
      const auto number = static_cast<u32>(op);
      SCOPED_TRACE(testing::Message() << std::hex << id << " operation " << number);
      const u64 value = run(op, map, id, status);
      const model::tAccesses accesses = bus.take();
      if (served[number] == '-') {
        // The keyed map reports a line per operation, 1 for get up to 6 for refresh; the plain map
        // reports 0.
        EXPECT_THAT(takeError(), Pair(kInvalidParameter, &map == &keyed ? number + 1 : 0));
        EXPECT_EQ(value, delivers(op) ? 0 : kUntouched);
        EXPECT_THAT(accesses, IsEmpty());
      }
      // This also holds after a refusal, since takeError() above has already cleared the status.
      EXPECT_EQ(takeError().first, kSuccess);
    }
  }
}

// Two one-bit fields differ: bit 0 is set by a nonzero value, even 1 << 32, while bit 1 takes the
// lowest bit of the value, so 2 leaves it clear and 3 sets it. Wider fields are cut: 0x1AB becomes
// 0xAB, shifted to 0xAB0, which also overwrites bit 8 of the reset value 0x100.
TEST_F(BlockMap, ValuesAreCutAndOneBitFieldsFollowTheirOwnRule) {
  const struct {
    u32 id;
    u64 value;
    u32 shadow;
  } cases[] = {
      {0x00000020, 2, 0x101},     {0x00000020, u64{1} << 32, 0x101}, {0x20000020, 2, 0x100},
      {0x20000020, 3, 0x102},     {0x08000020, 0x1AB, 0xAB0},        {0x80000020, 0x1FFFF0000, 0xFFFF0000},
      {0x80000020, 0x100, 0x100},
  };
  for (const auto& [id, value, shadow] : cases) {
    // Brings the shadow back to 0x100 and clean, so that the cases do not build on each other.
    plain.relocate();
    plain.setField(id, value, status);
    EXPECT_EQ(run(tOp::kGet, plain, 0x80000020, status), shadow) << std::hex << id << ' ' << value;
    // Dirty means changed: writing 0x100 over 0x100 leaves the register clean.
    EXPECT_EQ(plain.reg020W.isDirty(), shadow != 0x100);
  }
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(BlockMap, FlushWritesChangesOnceAndDropsSelfClearingBitsOnlyOnSuccess) {
  plain.flushRegister(0x80000020, false, status);
  EXPECT_THAT(bus.take(), IsEmpty());

  // The shadow becomes 0x100 + 1 + 4 = 0x105, with 4 being the self-clearing start bit.
  plain.reg020W.setBit0(1, status).setStart(1, status);
  bus.failure = kBusFailure;
  plain.flushRegister(0x80000020, false, status);
  EXPECT_EQ(takeError().first, kBusFailure);
  // The bit survives the failed flush, so the next flush sends the same 0x105 again.
  EXPECT_EQ(plain.reg020W.getStart(), 1u);

  bus.failure = 0;
  plain.flushRegister(0x80000020, false, status);
  // Bit 0 is already 1, so this unforced write is skipped; the forced one below sends 0x101,
  // without the spent start bit.
  plain.writeField(0x00000020, 1, false, status);
  plain.writeField(0x00000020, 1, true, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x1020, 0x105), W32(0x1020, 0x105), W32(0x1020, 0x101)));
}

// Bit 6 is held apart from the shadow: it is merged into the next write and then gone. Setting it
// to 0 does not withdraw it, so the first flush sends 0x43 although the shadow reads 0x03.
TEST_F(BlockMap, AStrobeWaitsBesideTheShadowUntilAFlushSpendsIt) {
  auto& strobe = plain.reg004;
  strobe.setBit6(1, status).setBit6(0, status).setBit1(1, status);
  EXPECT_EQ(strobe.get(), 0x03u);
  strobe.flush(status);
  strobe.flush(status, true);
  EXPECT_THAT(bus.take(), ElementsAre(W8(0x1004, 0x43), W8(0x1004, 0x03)));

  // A different whole value and a refresh both withdraw it, and so does a relocation (below).
  strobe.setBit6(1, status).write(0x101, status);
  // The bus has no answer set and reads as 0, which replaces the shadow; hence the forced flush
  // sends 0x00.
  strobe.setBit6(1, status).refresh(status);
  strobe.flush(status, true);
  EXPECT_THAT(bus.take(), ElementsAre(W8(0x1004, 0x01), R8(0x1004), W8(0x1004, 0x00)));

  bus.failure = kBusFailure;
  strobe.writeBit6(1, status);
  EXPECT_EQ(takeError().first, kBusFailure);
  EXPECT_EQ(strobe.getBit6(), 1u);
  bus.failure = 0;
  // The failed write left the register dirty, so an unforced flush still writes. It sends 0x00:
  // the strobe was spent by the failed attempt, unlike the start bit of the register at 0x20.
  strobe.flush(status);
  EXPECT_THAT(bus.take(), ElementsAre(W8(0x1004, 0x40), W8(0x1004, 0x00)));

  strobe.setBit6(1, status);
  plain.relocate();
  strobe.flush(status, true);
  EXPECT_THAT(bus.take(), ElementsAre(W8(0x1004, 0x01)));
}

TEST_F(BlockMap, AReadReplacesUnflushedChangesUnlessItFails) {
  bus.answers = {{0x1008, 0x11223344}, {0x1020, 0x8002}};
  plain.setField(0x00000008, 7, status);
  bus.failure = kBusFailure;
  // A failed read falls back to the shadow and keeps the pending 7 and its dirty mark.
  EXPECT_EQ(run(tOp::kRead, plain, 0x00000008, status), 7u);
  EXPECT_EQ(takeError().first, kBusFailure);
  EXPECT_TRUE(plain.reg008.isDirty());

  bus.failure = 0;
  // The field covers 24 bits, so the top byte 0x11 of the answer is cut off.
  EXPECT_EQ(run(tOp::kRead, plain, 0x00000008, status), 0x223344u);
  EXPECT_FALSE(plain.reg008.isDirty());
  // The read view at 0x20 has its own shadow: 0x8002 without bit 0 gives 0x4001, and the write
  // view keeps 0x100.
  EXPECT_EQ(run(tOp::kRead, plain, 0x60000020, status), 0x4001u);
  EXPECT_EQ(plain.reg020W.get(), 0x100u);
  EXPECT_THAT(bus.take(), ElementsAre(R32(0x1008), R32(0x1008), R16(0x1020)));
}

// With no shadow to merge from, a field write sends zeros in the other bits: the second write is
// 0xF0, not 0xF1. The flush is accepted but adds no access.
TEST_F(BlockMap, ADirectRegisterIsWrittenAFieldAtATimeAndNeverFlushed) {
  plain.writeField(0x0000000C, 2, false, status);
  plain.writeField(0x0800000C, 0x1F, false, status);
  plain.writeField(0x8000000C, 0x12345, false, status);
  plain.flushRegister(0x8000000C, true, status);
  EXPECT_THAT(bus.take(), ElementsAre(W16(0x100C, 0x1), W16(0x100C, 0xF0), W16(0x100C, 0x2345)));

  bus.answers[0x1004] = 0x1A5;
  EXPECT_EQ(run(tOp::kRead, keyed, 0x00C00000, status), 5u);
}

// The keyed array has three elements from 0x1008 in steps of 4, so index 2 lands on 0x1010. Other
// registers ignore the index 7.
TEST_F(BlockMap, OnlyKeyedArraysReadTheElementIndex) {
  run(tOp::kWrite, plain, 0x80000018, status, 7);
  run(tOp::kWrite, keyed, 0x80A00000, status, 7);
  run(tOp::kWrite, keyed, 0x02D00000, status, 2);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x1018, 1), W32(0x1000, 1), W32(0x1010, 0x10000)));

  for (const tOp op : kOps) {
    const u32 line = 100 * (static_cast<u32>(op) + 1);
    // Unlike an unknown identifier, a bad index leaves the caller's value alone, even for get and
    // read.
    EXPECT_EQ(run(op, keyed, 0x80D00000, status, 3), kUntouched);
    EXPECT_THAT(takeError(), Pair(kInaccessible, line));
    run(op, keyed, 0x02D00000, status, 0xFFFFFFFF);
    // The line tells where the index was refused: a forced write reports 400 for the whole
    // register and 414 for this field.
    EXPECT_THAT(takeError(), Pair(kInaccessible, op == tOp::kFlush || op == tOp::kRefresh ? line : line + 14));
  }
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(BlockMap, RecordsOutsideTheWindowKeepTheirShadowsButNeverReachTheBus) {
  keyed.reg008Array[0].set(5, status);
  // The window covers offsets 0x08 to 0x0F, so elements 0 and 1 are inside while element 2 at 0x10
  // and the direct register at 0x04 are not. Relocating also resets the shadows, which drops the
  // 5.
  keyed.window = {.base = 0x2000, .start = 0x08, .size = 0x08};
  keyed.relocate();
  EXPECT_EQ(keyed.reg008Array[0].get(), 0u);

  keyed.writeField(0x80D00000, 9, false, status, 2);
  EXPECT_STREQ(status.getFile(), "made_keyedblock");
  EXPECT_THAT(takeError(), Pair(kInaccessible, 22));
  EXPECT_EQ(run(tOp::kRead, keyed, 0x80D00000, status, 2), 9u);
  EXPECT_THAT(takeError(), Pair(kInaccessible, 21));
  EXPECT_TRUE(keyed.reg008Array[2].isDirty());
  // A direct register has no shadow to fall back on, so the read gives all ones, cut to the
  // field's four bits.
  EXPECT_EQ(run(tOp::kRead, keyed, 0x00C00000, status), 0xFu);
  EXPECT_THAT(takeError(), Pair(kInaccessible, 11));
  keyed.reg004.writeDirect(1, status);
  EXPECT_THAT(takeError(), Pair(kInaccessible, 12));

  keyed.reg008Array[1].write(1, status);
  // 0x2000 + 0x0C - 0x08 = 0x2004: offsets count from the start of the window.
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x2004, 1)));
}

TEST_F(BlockMap, LayoutsListKindsAndMasksOrLeaveTheArraysAlone) {
  // The field selector is ignored here; the layout is that of the whole view. Kinds follow the
  // width: 0 for one bit, 1 for 4 or 8 bits, 2 for 15 and 3 for 24.
  EXPECT_THAT(layout(plain, 0x08000020), ElementsAre(Pair(0, 0x1), Pair(0, 0x2), Pair(0, 0x4), Pair(1, 0xFF0)));
  EXPECT_THAT(layout(plain, 0x40000020), ElementsAre(Pair(0, 0x1), Pair(2, 0xFFFE)));
  EXPECT_THAT(layout(plain, 0x80000008), ElementsAre(Pair(3, 0xFFFFFF), Pair(0, 0x80000000)));
  EXPECT_THAT(layout(plain, 0xC0000008), ElementsAre(Pair(3, 0xFFFFFF)));
  EXPECT_EQ(status.getCode(), kSuccess);
  EXPECT_THAT(layout(keyed, 0x40B00000), IsEmpty());
  EXPECT_THAT(takeError(), Pair(kUnsupportedOperation, 7));

  u32 count = 1;
  u32 kind = 99;
  u64 mask = kUntouched;
  keyed.getFieldLayout(0x80C00000, count, &kind, &mask, status);
  EXPECT_THAT(takeError(), Pair(kBufferTooSmall, 13));
  // A buffer that is too small leaves the count as it was, so it can serve unchanged for the next
  // call.
  EXPECT_EQ(std::tuple(count, kind, mask), std::tuple(1u, 99u, kUntouched));
  keyed.getFieldLayout(0xC0C00000, count, &kind, &mask, status);
  EXPECT_EQ(std::tuple(count, kind, mask), std::tuple(1u, 1u, u64{0xF}));
  count = 0;
  keyed.getFieldLayout(0xC0C00000, count, &kind, &mask, status);
  EXPECT_THAT(takeError(), Pair(kBufferTooSmall, 14));
}

TEST_F(BlockMap, WholeMapOperationsGoInRecordOrderAndPastFailures) {
  plain.flushAll(false, status);
  EXPECT_THAT(bus.take(), IsEmpty());

  plain.markAllDirty();
  // The access to 0x1020 switches the bus to a warning, that to 0x1010 to a failure, and others
  // back to success. The flush still visits the remaining records, and the failure is the code
  // that stays.
  bus.afterAccess = [&](const model::tAccess& access) {
    bus.failure = access.offset == 0x1020 ? kBusWarning : access.offset == 0x1010 ? kBusFailure : 0;
  };
  plain.flushAll(false, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x1020, 0x100), W8(0x1004, 1), W32(0x1008), W32(0x1010), W32(0x1014),
                                      W32(0x1018), W32(0x101C)));
  EXPECT_EQ(takeError().first, kBusFailure);
  // Flushing skips the read view, so its mark stays until the refresh below clears it.
  EXPECT_TRUE(plain.reg020R.isDirty());

  plain.refreshAll(status);
  EXPECT_THAT(bus.take(), ElementsAre(R16(0x1020), R8(0x1004), R32(0x1008)));
  EXPECT_EQ(takeError().first, kBusWarning);
  EXPECT_FALSE(plain.reg020R.isDirty());
}

TEST_F(BlockMap, NothingActsUnderAFailedStatus) {
  setTStatus2(status, kBusFailure);
  for (const tOp op : kOps) {
    // An array, a direct register and an unknown key behave alike, so the earlier failure is
    // checked before the identifier is.
    for (const u32 id : {0x80D00000u, 0x80C00000u, 0x80000000u}) EXPECT_EQ(run(op, keyed, id, status), kUntouched);
  }
  u32 count = 64;
  // Null arrays with a count of 64 would be written to if the call did not return early.
  keyed.getFieldLayout(0x80D00000, count, nullptr, nullptr, status);
  keyed.flushAll(true, status);
  keyed.refreshAll(status);
  keyed.reg008Array[0].write(1, status, true);
  keyed.reg004.writeDirect(1, status);
  EXPECT_EQ(keyed.reg004.readDirect(status), 0xFFFFFFFF);
  EXPECT_EQ(keyed.reg008Array[0].read(status), 0u);
  EXPECT_EQ(count, 64u);
  EXPECT_THAT(bus.take(), IsEmpty());
}

TEST_F(BlockMap, ATopMapRefusesIdentifiersAndPassesTheRestOn) {
  tMadeTop top(bus, status);
  std::vector<std::string> names;
  for (const tMapInstance& instance : top.getInstances()) names.emplace_back(instance.name);
  EXPECT_THAT(names, ElementsAre("Keyed0_KeyedBlock", "Keyed1_KeyedBlock", "Plain_OffsetBlock"));
  EXPECT_STREQ(top.getVersionString1(), "");
  EXPECT_STREQ(top.plain.getVersionString2(), "1.2.3f4");

  for (const tOp op : kOps) {
    run(op, top, 0x80A00000, status);
    EXPECT_EQ(takeError().first, kInvalidParameter);
  }
  EXPECT_THAT(layout(top, 0x80A00000), IsEmpty());
  EXPECT_EQ(takeError().first, kUnsupportedOperation);

  // The third array elements, 0x110 and 0x150, are absent: they lie outside the window and leave
  // kInaccessible behind, but the walk goes on to the plain map.
  top.refreshAll(status);
  EXPECT_THAT(bus.take(), ElementsAre(R32(0x100), R32(0x108), R32(0x10C), R32(0x140), R32(0x148), R32(0x14C), R16(0x20),
                                      R8(0x04), R32(0x08)));
  // Does nothing, even though forced, because the status still holds the error of the refresh.
  top.flushAll(true, status);
  EXPECT_THAT(bus.take(), IsEmpty());
  EXPECT_THAT(takeError(), Pair(kInaccessible, 21));

  top.markAllDirty();
  top.flushAll(false, status);
  EXPECT_THAT(bus.take(), Contains(W32(0x1C)));
  EXPECT_THAT(takeError(), Pair(kInaccessible, 22));
  top.relocate();
  // Relocating cleared the dirty marks, so nothing is left to flush and the elements outside the
  // window raise no error.
  top.flushAll(false, status);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(BlockMap, ATopMapAllocatesNothingUnderAFailedStatus) {
  setTStatus2(status, kBusFailure);
  const tMadeTop top(bus, status);
  EXPECT_EQ(top.keyed[0], nullptr);
  EXPECT_THAT(top.getInstances(), IsEmpty());
}

}  // namespace
}  // namespace nQelPellam100
