/*
 * Checks how a client's memory becomes runs that a device can address, and how a page list holds
 * its block. The map tests choose where the physical pages lie, allocate the client on them, map a
 * range and then compare the runs or fill them as a device would. With 32-bit addressing, a run
 * that ends above 4 GB goes through bounce memory, so the client sees the data only after a sync.
 */
#include "bus/dma/direct_dma_map.h"

#include <algorithm>

#include "bus/dma/page_list.h"
#include "frame/device_codes.h"
#include "platform/hosted/kernel/physical_memory.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using hosted::kHighMemory;
using testing::Each;
using testing::ElementsAre;

class DirectDMAMap : public tPlatformFixture {
 protected:
  void allocateClient(u64 address, hosted::tPageLayout layout, u32 pages) {
    // Must come before the allocation that it steers. Scattered pages lie two frames apart, at 0,
    // 0x2000 and 0x4000 from the start, so no two of them join into one run.
    hosted::placePages(address, layout);
    client.allocate(pages * kPageSize, 0, kPageSize, status);
  }

  std::vector<tMemoryRun> segments() {
    std::vector<tMemoryRun> result;
    for (map.resetCursor(); map.hasMoreSegments();) result.push_back(map.nextSegment());
    return result;
  }

  tStatus status;
  tDMAConfiguration configuration{tDMAConfiguration::tAddressing::k32Bit};
  tMemoryBlock client;
  tDirectDMAMap map{configuration};
};

TEST_F(DirectDMAMap, ADeviceThatReachesAllMemoryGetsTheClientsRunsClippedToTheRange) {
  configuration.setAddressing(tDMAConfiguration::tAddressing::k64Bit);
  allocateClient(kHighMemory, hosted::kScatteredPages, 4);
  // Offset 4000 leaves 96 bytes of the first page, then comes a whole page, and the last 10 bytes
  // fall into the third.
  map.map(client, 4000, 96 + 4096 + 10, tDMADirection::kFromDevice, status);
  EXPECT_THAT(segments(), ElementsAre(tMemoryRun{kHighMemory + 4000, 96}, tMemoryRun{kHighMemory + 0x2000, 4096},
                                      tMemoryRun{kHighMemory + 0x4000, 10}));
  EXPECT_EQ(map.nextSegment(), tMemoryRun{});

  map.map(client, 1, 4 * kPageSize, tDMADirection::kFromDevice, status);
  EXPECT_EQ(status.code, kInvalidParameter);
  EXPECT_EQ(map.getSegmentCount(), 0u);
}

TEST_F(DirectDMAMap, ARunIsBouncedOnlyWhenItEndsAbove4Gb) {
  allocateClient(kHighMemory - kPageSize, hosted::kContiguousPages, 2);
  map.map(client, 0, kPageSize, tDMADirection::kToDevice, status);
  EXPECT_THAT(segments(), ElementsAre(tMemoryRun{kHighMemory - kPageSize, kPageSize}));

  // The run before ended exactly at 4 GB and was used directly. One byte more crosses the limit,
  // and all 4097 bytes are bounced, not just the last.
  map.map(client, 0, kPageSize + 1, tDMADirection::kToDevice, status);
  ASSERT_EQ(map.getSegmentCount(), 1u);
  const tMemoryRun bounced = map.nextSegment();
  EXPECT_EQ(bounced.length, kPageSize + 1);
  EXPECT_LE(bounced.address + bounced.length, kHighMemory);
}

TEST_F(DirectDMAMap, TouchingRunsShareOneRecordAndCopyBackStopsAtTheLimit) {
  allocateClient(kHighMemory - 2 * kPageSize, hosted::kScatteredPages, 3);  // one page low, two high
  const auto before = hosted::liveResourceCount("pool block 'tamb'");
  map.map(client, 0, client.getSize(), tDMADirection::kFromDevice, status);
  EXPECT_EQ(hosted::liveResourceCount("pool block 'tamb'"), before + 2) << "the buffer's use count and one list";
  for (const tMemoryRun& segment : segments()) {
    hosted::writePhysical(segment.address, std::vector<u8>(segment.length, 0xAB).data(), segment.length);
  }

  map.syncForDevice();  // the wrong direction: it must not overwrite what arrived
  // The limit counts from the start of the mapping, direct pages included: the low page was
  // written in place, the second is copied whole and the third up to 5 bytes, so the first zero
  // stands at 8197.
  map.syncForProcessor(2 * kPageSize + 5);
  tMdl* mapping = nullptr;
  const auto* bytes = static_cast<u8*>(client.mapMdl(0, client.getSize(), mapping, status));
  ASSERT_EQ(status.code, kSuccess);
  EXPECT_EQ(std::find(bytes, bytes + client.getSize(), 0) - bytes, 2 * kPageSize + 5);
  client.unmapMdl(mapping);
}

TEST_F(DirectDMAMap, RemappingReusesItsMemoryAndAFailureLeavesNoMapping) {
  allocateClient(kHighMemory, hosted::kScatteredPages, 3);
  map.map(client, 0, client.getSize(), tDMADirection::kToDevice, status);
  hosted::failAllocation(1, hosted::kFromThenOn, hosted::kAnyResource & ~hosted::kSystemMapping);
  // The smaller range finds room in what the first mapping holds, so it succeeds although
  // allocations other than system mappings are set to fail.
  map.map(client, 100, 5000, tDMADirection::kToDevice, status);
  EXPECT_EQ(status.code, kSuccess);
  EXPECT_FALSE(hosted::stopFailingAllocations());

  hosted::failAllocation(1, hosted::kOnce, hosted::kSystemMapping);
  map.map(client, 100, 5000, tDMADirection::kToDevice, status);
  EXPECT_EQ(status.code, kOutOfMemory);
  EXPECT_EQ(map.getLength(), 0u);
  EXPECT_FALSE(map.hasMoreSegments());
}

using PageList = tPlatformFixture;

TEST_F(PageList, HoldsOneZeroedBlockUntilItIsFreed) {
  tStatus2 status;
  tKRX9PageList pages;
  pages.allocate(5000, kContiguousMemory, status);
  const auto* bytes = static_cast<u8*>(pages.getSystemAddress(status));
  ASSERT_NE(bytes, nullptr);
  EXPECT_THAT(std::vector(bytes, bytes + 5000), Each(0));

  // The refusal leaves the first block in place. While the status holds that error
  // getSystemAddress() gives null; once it is released, the old address comes back.
  pages.allocate(100, 0, status);
  EXPECT_EQ(status.getCode(), kPagesAlreadyAllocated);
  EXPECT_STREQ(status.getFile(), "tkrx9pagelist");
  EXPECT_EQ(status.getLine(), 45u);
  EXPECT_EQ(pages.getSystemAddress(status), nullptr);
  releaseStatus2(status);
  EXPECT_EQ(pages.getLength(), 5000u);
  EXPECT_EQ(pages.getSystemAddress(status), bytes);

  pages.free();
  EXPECT_EQ(hosted::liveResourceCount(), 0u);
  pages.allocate(100, 0, status);
  EXPECT_NE(pages.getSystemAddress(status), nullptr);
}

}  // namespace
}  // namespace nQelPellam100
