#include "storage/window/flash_controller.h"

#include "frame/device_codes.h"
#include "storage/eeprom_device.h"

namespace nQelPellam100 {
namespace {

constexpr tOrigin kHere{"flashcontroller", 0};

template <class tAccess>
void accessThenIdle(iEEPROMDevice& device, tStatus& status, tAccess access) {
  if (status.isFatal()) return;
  tStatus2 deviceStatus;
  access(deviceStatus);
  returnToIdle(device, deviceStatus);
  fromStatus2(deviceStatus, status);
}

}  // namespace

tFlashController::tFlashController(u64 size, tStatus& status) : size_(size) {
  if (size == 0 || (size & (size - 1)) != 0) {
    status.set(kSizeNotPowerOfTwo, kHere);
  } else if (size % kSectorSize != 0) {
    status.set(kSizeNotSectorMultiple, kHere);
  }
}

u64 tFlashController::addressToSector(u64 address, tStatus& status) const {
  if (address > size_) status.set(kAddressOutOfRange, kHere);
  return status.isFatal() ? kNowhere : address / kSectorSize;
}

u64 tFlashController::sectorToAddress(u64 sector, tStatus& status) const {
  if (sector >= getSectorCount()) status.set(kAddressOutOfRange, kHere);
  return status.isFatal() ? kNowhere : sector * kSectorSize;
}

void tEEPROMFlashController::readSector(u64 address, u8* buffer, tStatus& status) {
  accessThenIdle(device_, status, [&](tStatus2& step) {
    device_.setReadMode(step);
    device_.readBytes(static_cast<u32>(address), {buffer, kSectorSize}, kStoredOrder, step);
  });
}

void tEEPROMFlashController::writeSector(u64 address, const u8* buffer, tStatus& status) {
  accessThenIdle(device_, status, [&](tStatus2& step) {
    device_.setWriteMode(step);
    device_.writeBytes(static_cast<u32>(address), {buffer, kSectorSize}, kStoredOrder, step);
  });
}

}  // namespace nQelPellam100
