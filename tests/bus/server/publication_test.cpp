/*
 * Checks the server that publishes memories, storage maps and register maps by name, together with
 * the wrappers that put different kinds of register maps behind one interface. Objects are
 * registered first and then listed or looked up; each table has names of its own, and a storage
 * map's lookup also weighs the version written in the name. The fakes and the recording bus show
 * which object was reached. Allocation failures are staged to see that a table or a name that came
 * out incomplete is reported.
 */
#include "bus/server/publication.h"

#include "bus/server/atomic_reg_map_wrapper.h"
#include "bus/server/rbm_reg_map_wrapper.h"
#include "regmaps/modules/pxie8676_by_id/top.h"
#include "regmaps/modules/resampling/clocking_control.h"
#include "tests/bus/server/published_fakes.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using tTable = tRegiMarshal::tTable;

class Publication : public tPlatformFixture {
 protected:
  std::string names(tTable table) {
    // The text starts with content so that a listing which appends instead of replacing would be
    // caught.
    tString text("stale");
    server.listNames(table, text, status);
    return std::string(text.view());
  }
  // Exchanging the status leaves a fresh one behind, so a failure that was expected does not stop
  // the next call.
  i32 takeCode() { return std::exchange(status, {}).getCode(); }

  tStatus2 status;
  tRecordingBus bus;
  tClockingControlRegMap clocking{bus, status};
  // The fakes keep a reference to this list, so it is declared before them and outlives them.
  tCalls calls;
  tFakeMemory memory{calls};
  tFakeStorageMap storage{calls};
  // Declared last and so destroyed first, while the objects it points to still exist.
  tRegiMarshal server;
};

TEST_F(Publication, NamesAreListedInByteOrderAndTakenOnce) {
  // Order goes by unsigned byte value: C comes before the lower-case letters, a before ab, and
  // 0xE4 last. As a signed char, 0xE4 would be negative and come first.
  for (const char* name : {"b", "\xE4", "ab", "a", "C"}) server.registerMemory(memory, name, status);
  // The memory named a does not stand in the way, because each table checks only its own names.
  server.registerStorageMap(storage, "a", status);
  registerWithMarshal(clocking, "AI", 1, server, status);
  registerWithMarshal(clocking, "", 0, server, status);
  EXPECT_EQ(names(tTable::kMemories), "C\ta\tab\tb\t\xE4");
  EXPECT_EQ(names(tTable::kRegisterMaps), "tClockingControlRegMap_0\ttClockingControlRegMap_AI1");

  tFakeMemory other(calls);
  server.registerMemory(other, "a", status);
  EXPECT_EQ(takeCode(), kMemoryNameTaken);
  // The refused registration leaves the first memory under the name.
  EXPECT_EQ(server.findMemory(tString("a"), true, status), &memory);
  server.registerStorageMap(storage, "a", status);
  EXPECT_EQ(takeCode(), kStorageMapNameTaken);
  registerWithMarshal(clocking, "AI", 1, server, status);
  EXPECT_EQ(takeCode(), kRegisterMapNameTaken);

  storage.oldest = "1.2";
  server.registerStorageMap(storage, "z", status);
  EXPECT_EQ(takeCode(), kBadVersionText);
  EXPECT_EQ(names(tTable::kStorageMaps), "a");
}

TEST_F(Publication, TheVersionAfterTheLastMarkDecides) {
  storage.oldest = "1.0.0d0";
  storage.current = "2.0.0f0";
  server.registerStorageMap(storage, "x_Very", status);
  // The map's own name contains the mark, so only a split at the last one finds it. In x_Very that
  // split leaves the name x and the version y, and the bad version is reported although no map x
  // exists. Both ends of the version range are accepted.
  const std::pair<const char*, i32> cases[] = {
      {"x_Very_Ver1.0.0d0", kSuccess},
      {"x_Very_Ver2.0.0f0", kSuccess},
      {"x_Very_Ver2.0.0f1", kRequestedVersionTooNewWarning},
      {"x_Very_Ver0.9.0f9", kRequestedVersionTooOld},
      {"x_Very_Ver", kRequestedVersionTooOld},
      {"x_Very", kBadVersionText},
      {"x_Ver1.0.0d0", kStorageMapNotFound},
  };
  for (const auto& [name, code] : cases) {
    // Errors are negative and warnings positive, so a request for a newer version than the current
    // one still gets the map.
    EXPECT_EQ(server.findStorageMap(tString(name), true, status), code < 0 ? nullptr : &storage) << name;
    EXPECT_EQ(takeCode(), code) << name;
  }
}

// A name without the mark asks for the empty version, which a map with a real oldest version refuses.
TEST_F(Publication, ANameWithoutAVersionAsksForTheEmptyOne) {
  storage.oldest = "1.0.0d0";
  storage.current = "2.0.0f0";
  server.registerStorageMap(storage, "plain", status);
  EXPECT_EQ(server.findStorageMap(tString("plain"), true, status), nullptr);
  EXPECT_EQ(takeCode(), kRequestedVersionTooOld);

  // With the oldest version at 0.0.0d0, the empty version is no longer too old.
  storage.oldest = "0.0.0d0";
  server.registerStorageMap(storage, "old", status);
  EXPECT_EQ(server.findStorageMap(tString("old"), true, status), &storage);
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(Publication, ATableThatFailedToGrowSaysSoUntilItIsReset) {
  hosted::failAllocation(2);
  server.registerMemory(memory, "a", status);
  EXPECT_EQ(takeCode(), kMemoryFull);
  // The status was clean before this call, so the code comes from the table, which remembers that
  // it could not grow.
  names(tTable::kMemories);
  EXPECT_EQ(takeCode(), kMemoryFull);
  server.clear(status);
  // The first clear reports the failure in the status. The second gets a fresh one and reports it
  // again, so clearing does not mend the table.
  server.clear(status = {});
  EXPECT_EQ(takeCode(), kMemoryFull);

  // The reset still reports the old failure but leaves a table that accepts names again.
  server.reset(status);
  EXPECT_EQ(takeCode(), kMemoryFull);
  server.registerMemory(memory, "a", status);
  EXPECT_EQ(names(tTable::kMemories), "a");
}

TEST_F(Publication, The8676HasFiftyThreeBlocks) {
  tPXIe8676RegMap top(bus, status);
  registerPXIe8676RegMap(top, server, status);
  const std::string list = names(tTable::kRegisterMaps);
  // Tabs stand only between names, so 53 names have 52 of them.
  EXPECT_EQ(std::ranges::count(list, '\t'), 52);
  // The tabs on both sides make sure that a whole name matches and not a part of a longer one.
  EXPECT_THAT(list, testing::HasSubstr("\tPXIe8676RegMap_QelCommon_QelCommonRegMap\t"));

  const tString name("PXIe8676RegMap_AoDspSynchronizer1_ResampTEsDspSynchronizerRegMap");
  iRegMap* map = server.findRegMap(name, true, status);
  ASSERT_NE(map, nullptr);
  map->writeField(0x80765EB3, 9, status, false);
  EXPECT_THAT(bus.take(), testing::ElementsAre(W32(0xAC4, 9)));

  registerPXIe8676RegMap(top, server, status);
  EXPECT_EQ(takeCode(), kRegisterMapNameTaken);
  EXPECT_EQ(names(tTable::kRegisterMaps), list);

  failEachAllocation([&] {
    // Every run starts with an empty server, so names from a run that failed halfway cannot
    // collide with the next attempt.
    tRegiMarshal fresh;
    registerPXIe8676RegMap(top, fresh, status);
    EXPECT_THAT(status.getCode(), testing::AnyOf(kSuccess, kMemoryFull));
    return takeCode() == kSuccess;
  });
}

TEST_F(Publication, OnlyTheRegisterObjectWrapperKnowsAccessAndMarks) {
  tRbmRegMapWrapper wrapper(clocking);
  // The mark is cleared first so that a dirty register afterwards is the work of markAllDirty().
  clocking.configuration.clearDirty();
  wrapper.markAllDirty(status);
  EXPECT_TRUE(clocking.configuration.isDirty());
  // A register that cannot be written is left unmarked, since a flush would have nothing to send
  // for it.
  EXPECT_FALSE(clocking.state.isDirty());
  EXPECT_FALSE(wrapper.isWritable(clocking.state.getIndex(), status));
  EXPECT_TRUE(wrapper.isReadable(clocking.state.getIndex(), status));
  EXPECT_EQ(takeCode(), kSuccess);
  EXPECT_FALSE(wrapper.isReadable(5, status));
  EXPECT_EQ(takeCode(), kBadSelector);

  // The marked registers, then all writable ones again: any flag but 0 forces. The strobe at 0 has nothing to write.
  bus.take();
  for (const u32 force : {0u, 2u}) {
    wrapper.flushAll(force, status);
    EXPECT_THAT(bus.take(), testing::ElementsAre(W32(0x04, 0), W32(0x08, 0), R32(0))) << "force " << force;
  }

  tPXIe8676_TedsRegMap teds(bus);
  tAtomicRegMapWrapper(teds).markAllDirty(status);
  // This wrapper refuses the operation with a code and leaves the register below it unmarked.
  EXPECT_EQ(takeCode(), kMapOperationNotSupported);
  EXPECT_FALSE(teds.reg084.isDirty());
}

/// A by-identifier map that reports a fixed layout for every register.
struct tLayoutMap final : iFieldIdRegMap {
  void getField(u32, u64&, tStatus2&, u32) override {}
  void setField(u32, u64, tStatus2&, u32) override {}
  void readField(u32, u64&, tStatus2&, u32) override {}
  void writeField(u32, u64, bool, tStatus2&, u32) override {}
  void flushRegister(u32, bool, tStatus2&, u32) override {}
  void refreshRegister(u32, tStatus2&, u32) override {}
  // The count is not checked against the caller's arrays, so they must have room for the whole
  // layout.
  void getFieldLayout(u32, u32& count, u32* kinds, u64* masks, tStatus2&) override {
    count = static_cast<u32>(layout.size());
    for (u32 n = 0; n < count; ++n) std::tie(kinds[n], masks[n]) = layout[n];
  }
  void flushAll(bool, tStatus2&) override {}
  void refreshAll(tStatus2&) override {}
  void markAllDirty() override {}
  const char* getVersionString1() const override { return ""; }
  const char* getVersionString2() const override { return ""; }
  void relocate() override {}

  std::vector<std::pair<u32, u64>> layout;
};

// A kind too wide for a byte ends the layout with an error; from that field on every kind is 0, and every mask stays.
// The widest kind that fits, 255, is kept.
TEST_F(Publication, AFieldKindTooWideForAByteLeavesKindZero) {
  tLayoutMap map;
  map.layout = {{3, 0xFF}, {0xFF, 0x300}, {0x1FF, 0x100}, {2, 0xFE00}};
  tAtomicRegMapWrapper wrapper(map);
  std::array<u8, iRegMap::kMostFields> kinds;
  // The filler tells a kind that was set to 0 from one that was never touched.
  kinds.fill(0xAA);
  std::array<u64, iRegMap::kMostFields> masks{};
  EXPECT_EQ(wrapper.getFieldLayout(7, kinds, masks, status), 4u);
  EXPECT_EQ(takeCode(), kNarrowingOverflow);
  EXPECT_THAT(std::span(kinds).first(4), testing::ElementsAre(3, 0xFF, 0, 0));
  EXPECT_THAT(std::span(masks).first(4), testing::ElementsAre(0xFF, 0x300, 0x100, 0xFE00));
}

// A name that cannot be composed says so, and a failed status leaves the name alone.
TEST_F(Publication, AComposedNameThatCannotBeHadIsReported) {
  // Each run has its own status and name, so nothing is left over from the attempt before.
  const auto join = [] {
    tStatus2 own;
    tString name;
    joinRegMapName("Pxie8535FpgaTopRegMap", "AdcRegMapWin_AdcRegMap", name, own);
    EXPECT_THAT(own.getCode(), testing::AnyOf(kSuccess, kMemoryFull));
    // A name that came out short must not be reported as made.
    if (own.isSuccess()) {
      EXPECT_EQ(name.view(), "Pxie8535FpgaTopRegMap_AdcRegMapWin_AdcRegMap");
    }
    return own.isSuccess();
  };
  EXPECT_GE(failEachAllocation(join), 1u);

  tString name("kept");
  setTStatus2(status, kBadState, {"test", 1});
  joinRegMapName("a", "b", name, status);
  EXPECT_EQ(name.view(), "kept");
}

}  // namespace
}  // namespace nQelPellam100
