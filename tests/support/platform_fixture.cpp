/*
 * Starts each test on a fresh hosted platform, checks at its end what the test left behind, and
 * can replay a scenario with one allocation after another failing.
 */
#include "tests/support/platform_fixture.h"

#include <qel/kernel/locks.h>

using testing::IsEmpty;

tPlatformFixture::tPlatformFixture() {
  hosted::reset();
  hosted::collectViolations(true);
}

tPlatformFixture::~tPlatformFixture() {
  EXPECT_THAT(hosted::takeViolations(), IsEmpty());
  EXPECT_THAT(hosted::liveResources(), IsEmpty()) << "leaked";
  EXPECT_EQ(KeGetCurrentIrql(), kPassiveLevel) << "a spin lock is still held";
  hosted::collectViolations(false);
  hosted::reset();
}

size_t failEachAllocation(const std::function<bool()>& scenario, hosted::tFailureSpan span, u32 kinds) {
  const size_t liveBefore = hosted::liveResourceCount();
  size_t failures = 0;
  // A failed expectation ends the loop too, or a scenario that never gets through could run
  // forever.
  for (u64 n = 1; !testing::Test::HasFailure(); ++n) {
    SCOPED_TRACE(testing::Message() << "with allocation " << n << " failing");
    hosted::failAllocation(n, span, kinds);
    const bool succeeded = scenario();
    const bool struck = hosted::stopFailingAllocations();
    EXPECT_EQ(hosted::liveResourceCount(), liveBefore) << testing::PrintToString(hosted::liveResources());
    EXPECT_THAT(hosted::takeViolations(), IsEmpty());
    // With two allocations, runs 1 and 2 are struck and run 3 is not, so run 3 must succeed and
    // ends the loop.
    if (!struck) {
      EXPECT_TRUE(succeeded) << "although no allocation failed";
      EXPECT_GT(n, 1u) << "the scenario allocates nothing";
      break;
    }
    if (!succeeded) ++failures;
  }
  return failures;
}
