/*
 * Maps a 704-byte memory block into a simulated user process and checks who may use and undo the
 * mapping. The tests switch or end the current process around calls to map, unmap and the handle's
 * destruction, then look at the result and at the resources still alive.
 */
#include "bus/status_push/user_memory_handle.h"

#include <optional>

#include "frame/device_codes.h"
#include "platform/hosted/hrt/thread.h"
#include "platform/hosted/kernel/physical_memory.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kOtherProcess = 77;

class UserMemoryHandle : public tPlatformFixture {
 protected:
  UserMemoryHandle() {
    tMemoryBlock block;
    withRecord(status, [&](tStatus& record) { block.allocate(704, kZeroedMemory, kPageSize, record); });
    busAddress = block.getRun(0).address;
    // The local block goes away here; the handle's own reference keeps the pages.
    handle->copyMemoryBlockRef(block, status);
  }

  tStatus2 status;
  u64 busAddress = 0;
  // Optional, so that a test can destroy the handle at a chosen moment.
  std::optional<tKRX9UserMemoryHandle> handle{std::in_place};
};

TEST_F(UserMemoryHandle, BelongsToTheProcessThatMappedIt) {
  const auto* words = static_cast<const u32*>(handle->map(status));
  const u32 pushed = 0x1234;
  hosted::writePhysical(busAddress + 4, &pushed, sizeof pushed);
  EXPECT_EQ(words[1], pushed);
  // Mapping again in the same process returns the same address.
  EXPECT_EQ(handle->map(status), words);
  EXPECT_EQ(handle->getSize(), 704u);

  hosted::setProcessId(kOtherProcess);
  EXPECT_FALSE(handle->unmap(status));
  EXPECT_EQ(handle->map(status), nullptr);
  EXPECT_EQ(status.getCode(), kMappedByOtherProcess);

  releaseStatus2(status);
  hosted::setProcessId(hosted::kDefaultProcessId);
  EXPECT_TRUE(handle->unmap(status));
  // Unmapping with nothing mapped also counts as success, and the next process can then map the
  // block.
  EXPECT_TRUE(handle->unmap(status));
  hosted::setProcessId(kOtherProcess);
  EXPECT_NE(handle->map(status), nullptr);
}

TEST_F(UserMemoryHandle, AFailedMappingLeavesItUnmapped) {
  hosted::failAllocation(1, hosted::kOnce, hosted::kUserMapping);
  EXPECT_EQ(handle->map(status), nullptr);
  EXPECT_EQ(status.getCode(), kUserMappingFailed);

  releaseStatus2(status);
  handle->copyMemoryBlockRef({}, status);
  EXPECT_EQ(handle->map(status), nullptr);
  EXPECT_EQ(status.getCode(), kNoPagesToMap);
}

TEST_F(UserMemoryHandle, MappedPagesOutliveTheHandleUntilTheirProcessEnds) {
  handle->map(status);
  // Replacing the block does not undo the mapping. The pages stay until the first process ends,
  // even with the handle destroyed from another one.
  handle->copyMemoryBlockRef({}, status);
  hosted::setProcessId(kOtherProcess);
  handle.reset();
  EXPECT_EQ(hosted::liveResourceCount("set of pages"), 1u);

  hosted::endProcess(hosted::kDefaultProcessId);
  EXPECT_EQ(hosted::liveResourceCount(), 0u);
}

TEST_F(UserMemoryHandle, NothingIsKeptForAProcessThatHasEnded) {
  handle->map(status);
  hosted::setProcessId(kOtherProcess);
  // Here the process ends first, so the handle is destroyed after its mapping's owner is gone.
  hosted::endProcess(hosted::kDefaultProcessId);
  handle.reset();
  EXPECT_EQ(hosted::liveResourceCount(), 0u);
}

}  // namespace
}  // namespace nQelPellam100
