/*
 * Follows memory blocks from allocation through physical runs and mapped windows to release, on a
 * hosted model of physical memory. getRun turns an offset into an address and the length that
 * continues from there; mapMdl gives a virtual window, which unmapMdl must return. Copies of a
 * block share the memory, which goes with the last of them. Placement is set beforehand, because
 * it decides how long the runs are.
 */
#include <cstring>

#include "frame/dma_configuration.h"
#include "platform/hosted/kernel/physical_memory.h"
#include "tests/support/platform_fixture.h"

using namespace nQelPellam100;
using hosted::kHighMemory;

namespace {

struct MemoryBlock : tPlatformFixture {
  tStatus status;
  tMemoryBlock block;
  tMdl* mapping = nullptr;
};

TEST_F(MemoryBlock, RefusesBadArguments) {
  // Alignments 3, 0 and 8192 are refused, as is a size of 2^32. With a segment limit of 512 the
  // same alignment 3 is caught elsewhere, at 797 instead of 633.
  const struct {
    u64 size;
    u32 alignment;
    u32 maximumSegment;
    u32 line;
  } cases[] = {
      {64, 3, ~0u, 633}, {64, 0, ~0u, 633}, {64, 8192, ~0u, 633}, {1ull << 32, 8, ~0u, 648}, {64, 3, 512, 797}};
  for (const auto& c : cases) {
    // Has to be cleared, or the error of the case before would remain.
    status = {};
    block.allocateLimited(c.size, 0, c.alignment, c.maximumSegment, status);
    EXPECT_EQ(status.code, kInvalidParameter);
    EXPECT_EQ(status.line, c.line);
    EXPECT_TRUE(block.isEmpty());
  }
}

TEST_F(MemoryBlock, RunsFollowThePhysicalPages) {
  block.allocate(2 * kPageSize + 100, 0, 8, status);
  // Pages start out scattered, so the run stops at the end of the first page. The third page lies
  // at page 4, and its run is cut to the requested size: 100 - 1 = 99.
  EXPECT_EQ(block.getRun(16), (tMemoryRun{kHighMemory + 16, kPageSize - 16}));
  EXPECT_EQ(block.getRun(2 * kPageSize + 1), (tMemoryRun{kHighMemory + 4 * kPageSize + 1, 99}));

  hosted::placePages(kHighMemory, hosted::kContiguousPages);
  block.allocate(2 * kPageSize + 100, 0, 8, status);
  // Adjacent pages merge into one run: 2 pages + 100 - 16 leaves 2 pages + 84.
  EXPECT_EQ(block.getRun(16), (tMemoryRun{kHighMemory + 16, 2 * kPageSize + 84}));

  hosted::placePages(kHighMemory, hosted::kScatteredPages);
  block.allocate(2 * kPageSize + 100, kContiguousMemory, 8, status);
  // Memory requested as contiguous is one run despite scattered placement, and it is counted in
  // whole pages: 3 pages - 16.
  EXPECT_EQ(block.getRun(16), (tMemoryRun{kHighMemory + 16, 3 * kPageSize - 16}));
}

TEST_F(MemoryBlock, AWindowShowsZeroesAndThenWhatTheDeviceWrote) {
  for (const u32 flags : {0u, u32{kContiguousMemory | kZeroedMemory}}) {
    const size_t failures = failEachAllocation([&] {
      tStatus record;
      tMemoryBlock memory;
      memory.allocate(4 * kPageSize, flags, 512, record);
      auto* window = static_cast<u8*>(memory.mapMdl(kPageSize + 16, 2 * kPageSize, mapping, record));
      if (record.isFatal()) {
        EXPECT_EQ(record.code, kOutOfMemory);
        EXPECT_EQ(mapping, nullptr);
        return false;
      }
      // Two pages starting at offset 16 touch three pages, so the list takes a 48-byte header and
      // three 8-byte entries: 48 + 24 = 72.
      EXPECT_EQ(mapping->size, 72);
      // The window begins at one page + 16, so this address is one page into it. Only three bytes
      // are written; the terminator compared below is a zero that was already there.
      hosted::writePhysical(memory.getRun(2 * kPageSize + 16).address, "dma", 3);
      EXPECT_STREQ(reinterpret_cast<char*>(window + kPageSize), "dma");
      memory.unmapMdl(mapping);
      return true;
    });
    EXPECT_GE(failures, 4u);
  }
}

TEST_F(MemoryBlock, LivesUntilItsLastReferenceGoes) {
  block.allocate(64, 0, 8, status);
  const u64 address = block.getRun(0).address;
  tMemoryBlock copy = block;
  block.free();
  EXPECT_TRUE(block.isEmpty());

  *static_cast<u8*>(copy.mapMdl(0, 64, mapping, status)) = 7;
  // Mapping the block from its start in full hands out the block's own list instead of a new one.
  EXPECT_EQ(mapping, copy.getMdl());
  copy.unmapMdl(mapping);
  u8 byte = 0;
  hosted::readPhysical(address, &byte, 1);
  EXPECT_EQ(byte, 7);

  copy.free();
  // No reference is left, so the read must fail and be recorded as the one violation taken next.
  EXPECT_FALSE(hosted::readPhysical(address, &byte, 1));
  EXPECT_EQ(hosted::takeViolations().size(), 1u);
}

TEST_F(MemoryBlock, LockedPagesKeepTheirOffsetAndAreUnlocked) {
  alignas(kPageSize) static u8 buffer[2 * kPageSize];
  tMdl* list = allocateMdl(buffer + 100, kPageSize, false, status);
  MmProbeAndLockPages(list);
  // Nothing below unlocks or frees the list, so that is left to the block.
  block = tMemoryBlock(list);
  // The data starts 100 bytes into its page, which leaves a page less 100 for the first run.
  EXPECT_EQ(block.getRun(0), (tMemoryRun{kHighMemory + 100, kPageSize - 100}));
  EXPECT_EQ(block.mapMdl(0, kPageSize, mapping, status), buffer + 100);
}

TEST_F(MemoryBlock, ConfigurationKeepsMemoryWithinTheDevicesReach) {
  tDMAConfiguration(tDMAConfiguration::tAddressing::k64Bit).allocate(block, 64, 0, 8, status);
  EXPECT_GE(block.getRun(0).address, kHighMemory);
  tDMAConfiguration(tDMAConfiguration::tAddressing::k32Bit).allocate(block, 64, 0, 8, status);
  EXPECT_LT(block.getRun(0).address, kHighMemory);
  EXPECT_EQ(status.code, kSuccess);
  // A configuration built without an addressing mode refuses to allocate.
  tDMAConfiguration().allocate(block, 64, 0, 8, status);
  EXPECT_EQ(status.code, kUnsupportedOperation);
}

}  // namespace
