/*
 * Checks that setPropertyError records a code together with the property it concerns, and that a
 * later error changes neither.
 */
#include "frame/property_status_description.h"

#include "frame/device_codes.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using PropertyStatusDescription = tPlatformFixture;

TEST_F(PropertyStatusDescription, StaysWithTheFirstError) {
  tStatus2 status;
  setPropertyError(status, kPropertyConflict, 0x1316, tOrigin::here());
  setPropertyError(status, kBadState, 0x30FF, tOrigin::here());
  EXPECT_EQ(status.getCode(), kPropertyConflict);
  ASSERT_NE(status.getDescription(), nullptr);
  // One item remains, with 0x1316; the second call's 0x30FF was not added.
  EXPECT_THAT(status.getDescription()->getItems(), testing::ElementsAre(tReportItem{43, 0x1316}));
}

}  // namespace
}  // namespace nQelPellam100
