#include "storage/flash/custom_information.h"

#include <algorithm>

#include "storage/flash/caching_strategy.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kModelsWithDefault[] = {deviceIDOf(0x3A11), deviceIDOf(0x3A35), deviceIDOf(0x3A36), deviceIDOf(0x3A47)};

constexpr u8 kDefaultCopy[] = {
    0x0E, 0x00,                                                                          // length
    0x41, 0x55, 0x02, 0x00, 0x01, 0x00, 0x56, 0x53, 0x04, 0x00, 0x00, 0xC0, 0x00, 0x01,  // data
    0x01, 0x00, 0x00, 0x00,                                                              // counter
    0xD4, 0x34,                                                                          // CRC
};

}  // namespace

void initializeCustomUserInformationSection(tBaseKRX9FlashEEPROM& flash, const tDeviceCaps& caps, tStatus2& status) {
  if (status.isFatal() || flash.isSimulated()) return;
  flash.setReadMode(status);
  const auto node = tKRX9EEPROMDeviceSpecificNode::find(flash, caps, status);
  const tCachedRegion region = locateCopies(tRegionID::kCustomInformation, node, status);
  const bool validA = flash.readCopyHeader(region.firstCopy, status).has_value();
  const bool validB = flash.readCopyHeader(region.secondCopy, status).has_value();
  returnToIdle(flash, status);
  if (validA || validB) return;

  if (std::ranges::count(kModelsWithDefault, caps.deviceID) == 0) {
    setTStatus2(status, kBadState, {"initializeCustomUserInformationSection", __LINE__});
  }
  flash.setWriteMode(status);
  flash.writeBytes(region.firstCopy, kDefaultCopy, kStoredOrder, status);
  flash.writeBytes(region.secondCopy, kDefaultCopy, kStoredOrder, status);
  returnToIdle(flash, status);
}

}  // namespace nQelPellam100
