/*
 * Checks that a page list holds one block at a time: a second request is refused with an error
 * that names its origin, and the first block keeps its two pages.
 */
#include "bus/dma/page_list.h"
#include "frame/device_codes.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using PageList = tPlatformFixture;

TEST_F(PageList, RefusesASecondBlockAndKeepsTheFirst) {
  tKRX9PageList pages;
  tStatus2 status;
  pages.allocate(2 * kPageSize, 0, status);
  ASSERT_EQ(status.getCode(), kSuccess);

  pages.allocate(kPageSize, 0, status);
  EXPECT_EQ(status.getCode(), kPagesAlreadyAllocated);
  EXPECT_STREQ(status.getFile(), "tkrx9pagelist");
  EXPECT_EQ(status.getLine(), 45u);
  EXPECT_EQ(pages.getLength(), 2 * kPageSize);
}

}  // namespace
}  // namespace nQelPellam100
