#include "frame/caps/caps_list.h"

#include "frame/device_codes.h"
#include "platform/hosted/hrt/device.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {
namespace {

using CapsList = tPlatformFixture;

const tDeviceCaps* identify(u32 identifier, u32 subsystem, tStatus2& status) {
  const hosted::tDevice device(
      {.properties = {{kDeviceIdentifierProperty, identifier}, {kSubsystemIdentifierProperty, subsystem}}});
  return tCapsList::getCapsForDevice(device.handle(), status);
}

TEST_F(CapsList, EveryModelIsFoundByItsSubsystemOrItsFullIdentifier) {
  tStatus2 status;
  EXPECT_EQ(tCapsList::all().size(), 27u);
  for (const tDeviceCaps& caps : tCapsList::all()) {
    EXPECT_EQ(identify(0x9E5B, caps.productID(), status), &caps) << caps.modelName;
    EXPECT_EQ(identify(caps.deviceID, 0, status), &caps) << caps.modelName;
  }
  EXPECT_STREQ(identify(0x9E5B, 0x3A58, status)->modelName, "PXIe-8676");
  EXPECT_TRUE(status.isSuccess());
}

TEST_F(CapsList, OnlyAnUnknownProductIsAnError) {
  tStatus2 status;
  EXPECT_EQ(tCapsList::getCapsForDevice(12345, status), nullptr);
  hosted::setDeviceTreeAvailable(false);
  EXPECT_EQ(identify(0x9E5B, 0x3A58, status), nullptr);
  EXPECT_TRUE(status.isSuccess());

  hosted::setDeviceTreeAvailable(true);
  EXPECT_EQ(identify(0x3A58, 0x3A58, status), nullptr);
  EXPECT_EQ(status.getCode(), kUnknownProduct);
  EXPECT_EQ(status.getLine(), 63u);
  EXPECT_EQ(tCapsList::findCaps(0x3A589E5B, status), nullptr);
}

TEST_F(CapsList, RangesAreFoundInAnyScale) {
  tStatus2 status;
  const auto intervals = tCapsList::findCaps(deviceIDOf(0x3A47), status)->intervals;
  EXPECT_EQ(tCapsList::findRange(intervals, {{-2000, -3, 1}, {2000, -3, 1}}, status)->code, 2);
  EXPECT_EQ(tCapsList::findRange(intervals, {{-100000, -6, 1}, {100000, -6, 1}}, status)->code, 6);
  EXPECT_EQ(tCapsList::findRange(intervals, {{-3, 0, 1}, {3, 0, 1}}, status), nullptr);
  EXPECT_TRUE(status.isSuccess());
}

}  // namespace
}  // namespace nQelPellam100
