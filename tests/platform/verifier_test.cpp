/*
 * Provokes misuse of the hosted kernel on purpose and checks the reports: leaks, bad frees,
 * blocking under a spin lock, and mappings that outlive their memory. The misuse tests collect the
 * reports with hosted::takeViolations() and expect them in the order of the misuse; where no
 * fixture is there to collect, a violation ends the process. The last tests cover injected
 * allocation failures and how _vsnprintf treats a buffer that is too small.
 */
#include <gtest/gtest-spi.h>
#include <qel/hrt/mem_block.h>
#include <qel/hrt/memory.h>
#include <qel/hrt/sync.h>
#include <qel/hrt/thread.h>
#include <qel/kernel/debug.h>
#include <qel/kernel/locks.h>
#include <qel/kernel/memory_manager.h>
#include <qel/kernel/pool.h>
#include <qel/krx9/factories.h>
#include <qel/status/codes.h>

#include "tests/support/platform_fixture.h"

using namespace testing;

namespace {

using Verifier = tPlatformFixture;

TEST(PlatformFixture, FailsATestThatLeaks) {
  struct tLeakingTest : tPlatformFixture {
    void TestBody() override {}
  };
  void* block = nullptr;
  // The leaking fixture is built and destroyed inside this statement, so its failure is captured
  // here and does not fail the outer test. The pointer is declared outside so that the block can
  // still be freed afterwards.
  EXPECT_NONFATAL_FAILURE(
      {
        tLeakingTest test;
        block = ExAllocatePoolWithTag(kNonPagedPoolNx, 24, poolTag("tamb"));
      },
      "pool block 'tamb' of 24 bytes");
  ExFreePoolWithTag(block, 0);
}

TEST_F(Verifier, CatchesADoubleFreeAndAWrongTag) {
  void* block = _memNewUsingCRT(8, kObjectAllocation, nullptr);
  _memDelete(block);
  _memDelete(block);
  ExFreePoolWithTag(ExAllocatePoolWithTag(kNonPagedPoolNx, 8, poolTag("tamb")), poolTag("lorq"));
  EXPECT_THAT(hosted::takeViolations(), ElementsAre(HasSubstr("released twice"), HasSubstr("freed as")));
}

TEST_F(Verifier, CatchesWhatASpinLockForbids) {
  iSync* event = syncOpen({.type = tSyncParameters::kEvent}, nullptr);
  iSync* mutex = syncOpen({}, nullptr);
  tKSpinLock lock = {};
  const tIrql level = KeAcquireSpinLockRaiseToDpc(&lock);

  event->signal(nullptr);
  event->reset(nullptr);
  EXPECT_THAT(hosted::takeViolations(), IsEmpty());

  // The event was just reset and nobody signals it, so the test gets past this line only if the
  // forbidden wait is reported and returns.
  event->wait(kWaitForever, nullptr);
  tThreadUtility::sleep(1, nullptr);
  mutex->acquire(kWaitForever, nullptr);
  // The argument is evaluated first: the held lock is acquired again, then released with the level
  // that second acquisition returned. The level from before the first acquisition stays in `level`
  // for the final release.
  KeReleaseSpinLock(&lock, KeAcquireSpinLockRaiseToDpc(&lock));
  EXPECT_THAT(hosted::takeViolations(), ElementsAre(HasSubstr("wait for an event"), HasSubstr("sleep"),
                                                    HasSubstr("wait for a mutex"), HasSubstr("second acquisition")));
  mutex->release(nullptr);
  KeReleaseSpinLock(&lock, level);
  syncClose(mutex, nullptr);
  syncClose(event, nullptr);
}

TEST_F(Verifier, CatchesAViewThatOutlivesItsPages) {
  for (const bool viewGoesFirst : {true, false}) {
    tMdl* const pages = MmAllocatePagesForMdl(0, ~u64{0}, 0, 2 * kPageSize);
    // The second page alone, mapped the way a DMA map shows a stretch of a block.
    const auto view =
        static_cast<tMdl*>(ExAllocatePoolWithTag(kNonPagedPoolNx, MmSizeOfMdl(nullptr, kPageSize), poolTag("tamb")));
    // A list from MmAllocatePagesForMdl has a virtual address of zero, so the address kPageSize
    // selects the second page.
    IoBuildPartialMdl(pages, view, reinterpret_cast<void*>(kPageSize), kPageSize);
    ASSERT_NE(MmMapLockedPagesSpecifyCache(view, kKernelMode, kCached, nullptr, false, kNormalPagePriority), nullptr);

    if (viewGoesFirst) MmUnmapLockedPages(view->mappedSystemAddress, view);
    MmFreePagesFromMdl(pages);
    if (!viewGoesFirst) MmUnmapLockedPages(view->mappedSystemAddress, view);
    ExFreePoolWithTag(view, poolTag("tamb"));
    // MmFreePagesFromMdl gives back the pages but not the descriptor list, which needs its own
    // free.
    ExFreePoolWithTag(pages, 0);
    EXPECT_THAT(hosted::takeViolations(), viewGoesFirst ? Matcher<std::vector<std::string>>(IsEmpty())
                                                        : ElementsAre(HasSubstr("mapping of another descriptor list")));
  }
}

// A simulated device's registers are memory; a window into them must go before the memory does.
TEST_F(Verifier, CatchesAWindowThatOutlivesTheMemoryItShows) {
  using nQelKRX9R100::tMappedIOResourceFactory;
  for (const bool windowGoesFirst : {true, false}) {
    tMemBlockReferenceBase block;
    block.allocate(0x1000, nullptr, kObjectAllocation, 16);
    tStatus2 status;
    // The window begins 0x100 bytes into the block, so comparing start addresses alone would not
    // connect the two.
    auto* const window = tMappedIOResourceFactory::create(
        reinterpret_cast<std::uintptr_t>(block.getPointer(nullptr)) + 0x100, 0x40, 0, 0, 0, 0, 1, status);
    if (windowGoesFirst) tMappedIOResourceFactory::destroy(window, status);
    block.free();
    if (!windowGoesFirst) tMappedIOResourceFactory::destroy(window, status);
    EXPECT_THAT(hosted::takeViolations(), windowGoesFirst ? Matcher<std::vector<std::string>>(IsEmpty())
                                                          : ElementsAre(HasSubstr("memory released while")));
  }
}

TEST(VerifierDeathTest, HaltsWhenNobodyCollectsViolations) {
  int notABlock = 0;
  EXPECT_DEATH(_memDelete(&notABlock), "not live");
}

TEST_F(Verifier, FailsTheChosenRequest) {
  const auto outcomes = [] {
    std::vector<i32> codes(3);
    _memDelete(_memNewUsingCRT(1, kContainerAllocation, &codes[0]));
    syncClose(syncOpen({}, &codes[1]), nullptr);
    _memDelete(_memNewUsingCRT(1, kContainerAllocation, &codes[2]));
    return codes;
  };
  hosted::failAllocation(2);
  EXPECT_THAT(outcomes(), ElementsAre(0, kMemoryFull, 0));
  hosted::failAllocation(2, hosted::kFromThenOn);
  EXPECT_THAT(outcomes(), ElementsAre(0, kMemoryFull, kMemoryFull));
  // Only allocator blocks count here. The syncOpen request is skipped, so the second block is the
  // third request.
  hosted::failAllocation(2, hosted::kOnce, hosted::kAllocatorBlock);
  EXPECT_THAT(outcomes(), ElementsAre(0, 0, kMemoryFull));
  // Three failing runs, one for each request in outcomes(), before a run succeeds.
  EXPECT_EQ(failEachAllocation([&] { return Value(outcomes(), Each(0)); }), 3u);

  EXPECT_EQ(_memNewUsingCRT((64 << 20) + 1, kContainerAllocation, nullptr), nullptr);
}

[[gnu::format(printf, 2, 3)]] std::pair<int, std::string> formatInto(size_t size, const char* format, ...) {
  // The filler shows which bytes were left untouched. The size passed in must not exceed these six
  // characters.
  std::string buffer(6, '#');
  va_list arguments;
  va_start(arguments, format);
  const int result = _vsnprintf(buffer.data(), size, format, arguments);
  va_end(arguments);
  return {result, buffer};
}

TEST(KernelFormat, TerminatesOnlyWhenThereIsRoom) {
  // The explicit length keeps the characters after the embedded null; without it the expected
  // string would end at "1234".
  EXPECT_THAT(formatInto(5, "%d", 1234), Pair(4, std::string("1234\0#", 6)));
  EXPECT_THAT(formatInto(4, "%d", 1234), Pair(4, "1234##"));
  EXPECT_THAT(formatInto(3, "%d", 1234), Pair(-1, "123###"));
}

}  // namespace
