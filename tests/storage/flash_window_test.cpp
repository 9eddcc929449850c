#include "bus/server/regi_marshal.h"
#include "frame/device_codes.h"
#include "platform/hosted/kernel/heap.h"
#include "storage/maps/flash_storage.h"
#include "tests/storage/cached_flash.h"
#include "tests/storage/memory_rig.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using FlashWindow = tCachedFlashFixture;

TEST_F(FlashWindow, RefusesBadSizesRangesAndBuffers) {
  for (auto [size, code] :
       {std::pair{0, kSizeNotPowerOfTwo}, {0x3000, kSizeNotPowerOfTwo}, {2048, kSizeNotSectorMultiple}}) {
    const tMemoryFlash refused(status, size);
    EXPECT_EQ(takeCode(), code) << size;
  }
  EXPECT_EQ(flash.addressToSector(0x4000, status), 4u);
  EXPECT_EQ(flash.sectorToAddress(4, status), 0xFFFFFFFFu);
  EXPECT_EQ(takeCode(), kAddressOutOfRange);

  u8 bytes[2];
  struct tCase {
    u64 address, length;
    u8* buffer;
    i32 code;
  };
  for (const tCase& c : {tCase{0x4000, 0, bytes, kSuccess},
                         {0x3FFF, 2, bytes, kAddressOutOfRange},
                         {~u64{0}, 2, bytes, kAddressOutOfRange},
                         {0, 1, nullptr, kNullArgument}}) {
    window.read(c.address, c.length, c.buffer, status);
    EXPECT_EQ(takeCode(), c.code);
    window.writeThrough(c.buffer, c.address, c.length, true, status);
    EXPECT_EQ(takeCode(), c.code);
  }
  EXPECT_THAT(flash.reads, IsEmpty());
}

TEST_F(FlashWindow, CachesAcrossSectorsUntilCommitOrReload) {
  write(0xFFF, {1, 2});
  EXPECT_THAT(read(0xFFE, 4), ElementsAre(0x11, 1, 2, 0x11));
  EXPECT_THAT(flash.reads, ElementsAre(0, 0x1000));
  EXPECT_THAT(flash.writes, IsEmpty());

  window.reload(0xFFF, 1, status);
  window.commit(0, 0x4000, false, status);
  EXPECT_THAT(flash.reads, ElementsAre(0, 0x1000, 0));
  EXPECT_THAT(flash.writes, ElementsAre(0x1000));
  EXPECT_THAT(read(0xFFF, 2), ElementsAre(0x11, 2));

  window.commit(0x1FFF, 2, true, status);
  EXPECT_THAT(flash.writes, ElementsAre(0x1000, 0x1000, 0x2000));
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(FlashWindow, CommitAndReloadLeaveChangesOutsideTheirRangePending) {
  write(0x10, {1});
  write(0x20, {2});
  window.commit(0x10, 1, false, status);
  EXPECT_EQ(flash.bytes[0x10], 1);
  EXPECT_EQ(flash.bytes[0x20], 0x11);
  window.reload(0x10, 1, status);
  EXPECT_THAT(read(0x10, 1), ElementsAre(1));
  EXPECT_THAT(read(0x20, 1), ElementsAre(2));
  window.commit(0x20, 1, false, status);
  EXPECT_EQ(flash.bytes[0x10], 1);
  EXPECT_EQ(flash.bytes[0x20], 2);
}

TEST_F(FlashWindow, FailedWriteCanBeRetried) {
  write(0x10, {1});
  flash.failing = true;
  window.commit(0x10, 1, false, status);
  EXPECT_EQ(takeCode(), kHardwareTimeout);
  EXPECT_THAT(read(0x10, 1), ElementsAre(1));

  flash.failing = false;
  window.commit(0x10, 1, false, status);
  EXPECT_EQ(flash.bytes[0x10], 1);
  EXPECT_EQ(flash.bytes[0x11], 0x11);
}

TEST_F(FlashWindow, AReloadAfterAFailedWriteTakesWhatThePartHolds) {
  write(0x10, {1});
  flash.failing = true;
  window.commit(0x10, 1, false, status);
  EXPECT_EQ(takeCode(), kHardwareTimeout);

  flash.failing = false;
  window.reload(0, 0x1000, status);
  EXPECT_THAT(read(0x10, 2), ElementsAre(0xFF, 0xFF));
  window.commit(0, 0x1000, false, status);
  EXPECT_THAT(flash.writes, ElementsAre(0));
  EXPECT_EQ(takeCode(), kSuccess);
}

TEST_F(FlashWindow, TakingAChangeBackAfterAFailedWriteRestoresTheSector) {
  write(0x10, {1});
  flash.failing = true;
  window.commit(0x10, 1, false, status);
  EXPECT_EQ(takeCode(), kHardwareTimeout);

  flash.failing = false;
  write(0x10, {0x11});
  window.commit(0x10, 1, false, status);
  EXPECT_THAT(flash.bytes, testing::Each(0x11));
  window.commit(0x10, 1, false, status);
  EXPECT_THAT(flash.writes, ElementsAre(0, 0));
}

TEST_F(FlashWindow, HalfAReadIsNeverServedOrWrittenBack) {
  write(0x10, {1});
  flash.failing = true;
  window.reload(0x10, 1, status);
  EXPECT_EQ(takeCode(), kHardwareTimeout);
  read(0x1000, 1);
  EXPECT_EQ(takeCode(), kHardwareTimeout);

  flash.failing = false;
  window.commit(0x10, 0x1000, true, status);
  EXPECT_EQ(flash.bytes[0x10], 1);
  EXPECT_EQ(std::ranges::count(flash.bytes, 0xBD), 0);
}

using FlashWindowThreaded = tCachedFlashFixture;

// A tool keeps changing the cache while another caller asks the part itself.
TEST_F(FlashWindowThreaded, AReadThroughSeesThePartWhileAToolWritesTheCache) {
  constexpr int kRounds = 2000;
  hosted::tThread tool([&] {
    tStatus own;
    for (int n = 0; n < kRounds; ++n) {
      for (const u8 value : {u8{0x22}, u8{0x33}}) window.write(&value, 0x10, 1, own);
    }
    EXPECT_EQ(own.code, kSuccess);
  });
  tStatus own;
  int stale = 0;
  for (int n = 0; n < kRounds; ++n) {
    u8 value = 0;
    window.readThrough(0x10, 1, &value, own);
    stale += value != 0x11;
  }
  tool.join();
  EXPECT_EQ(own.code, kSuccess);
  EXPECT_EQ(stale, 0);
  EXPECT_THAT(flash.writes, IsEmpty());
}

tString nameOf(std::string_view text) { return tString(text); }

using FlashStorage = tPlatformFixture;

TEST_F(FlashStorage, PublishedMemoryAndMapsReachThePart) {
  struct tCase {
    const tStorageCase& module;
    tFlashStorage::tLayout layout;
    const char* memory;
    u32 size, crcKey;
  };
  for (const tCase& c :
       {tCase{k8535, tFlashStorage::tLayout::k8535, "PXIe8535FLASHEEPROM", 0x400000, 799},
        {k8676, tFlashStorage::tLayout::kNextGenVibrex, "PXIeNextGenVibrexFLASHEEPROM", 0x1000000, 556}}) {
    SCOPED_TRACE(c.memory);
    tMemoryRig rig(c.module);
    ASSERT_EQ(rig.open(), kSuccess);
    tStatus2& status = rig.status;
    tFlashStorage storage;
    tRegiMarshal server;
    storage.build(c.layout, *rig.memory->getDevice(), server, status);
    iRegMemory* memory = server.findMemory(nameOf(c.memory), true, status);
    iRegStorageMap* map = server.findStorageMap(nameOf("ExtCalB_Ver1.0.0d0"), true, status);
    ASSERT_EQ(rig.takeCode(), kSuccess);
    EXPECT_EQ(memory->getSize(status), c.size);

    const u32 value = 0x04030201;
    withRecord(status, [&](tStatus& record) { map->writeFieldBytes(c.crcKey, 0, 1, &value, sizeof value, record); });
    memory->flushRange(0xB000, 0x1000, 0, status);
    tSequence<u8> data;
    memory->readBytes(0xB000 + c.crcKey, 4, data, status);
    EXPECT_THAT(std::vector(data.begin(), data.end()), ElementsAre(1, 2, 3, 4));
    hosted::forgetLargestBlockRequested();
    for (const u32 address : {0u, c.size - 2, 0xFFFFFFFFu}) {
      tSequence<u8> refused;
      memory->getBytes(address, 0xFFFFFFFF, refused, status);
      EXPECT_EQ(rig.takeCode(), kAddressOutOfRange);
    }
    EXPECT_LT(hosted::largestBlockRequested(), 0x1000u);

    rig.flash().stuckBusy = true;
    memory->writeBytes(0xB000 + c.crcKey, data, 2, status);
    EXPECT_EQ(rig.takeCode(), kSuccess) << "only 1 forces";
    memory->flushAll(2, status);
    EXPECT_EQ(rig.takeCode(), kSuccess) << "only 1 forces";
    memory->writeBytes(0xB000 + c.crcKey, data, 1, status);
    EXPECT_LT(rig.takeCode(), 0);
    rig.flash().stuckBusy = false;
  }
}

}  // namespace
}  // namespace nQelPellam100
