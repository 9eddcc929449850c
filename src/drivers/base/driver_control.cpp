#include <algorithm>

#include "drivers/base/block_checks.h"
#include "drivers/base/control_codes.h"
#include "drivers/base/driver.h"
#include "drivers/pools/load_failure_pool.h"
#include "frame/device_codes.h"

namespace nQelVarnel100 {
namespace {

constexpr char kSource[] = "tPXIe_VXDriver";

/// The address and the count that open a request to the storage.
constexpr u32 kStorageHeaderSize = 8;

void readSetting(u32& setting, const tControlRequest& request, u32 line, tStatus2& status) {
  setting = 0;
  if (require(request.in != nullptr, {kSource, line}, status)) setting = request.in->readU32(status.word());
}

bool hasRoomFor(u32 words, const tControlRequest& request, u32 line, tStatus2& status) {
  return require(holds(request.out, words * sizeof(u32), status), {kSource, line}, status);
}

bool holdsExactly(const iControlParameterBlock* block, u32 size, tStatus2& status) {
  return block != nullptr && block->getBufferSize(status) == size;
}

}  // namespace

void tPXIe_VXDriver::control(u32 code, iControlParameterBlock* in, iControlParameterBlock* out, tStatus2& status) {
  using namespace nDriverControl;
  if (status.isFatal() || std::ranges::find(kIgnored, code) != std::end(kIgnored)) return;
  const tControlRequest request{code, in, out};
  switch (code) {
    case kSoftReset:
    case kResetWithReboot:
      return reset(code == kResetWithReboot, status);
    case kClose:
      return close(status);
    case kOpen:
      return open(status);
    case kOpenWithValue:
      readSetting(openValue_, request, 243, status);
      if (status.isNotFatal()) open(status);
      return;
    case kSkipVersionCheck:
      return readSetting(skipVersionCheck_, request, 424, status);
    case kSelfTest:
      if (!selfTest(status)) setTStatus2(status, kSelfTestFailed, {kSource, 289});
      return;

    case kGetDeviceID:
      if (hasRoomFor(1, request, 279, status) && requireCaps(status)) request.write(status, caps_->deviceID);
      return;
    case kIsSimulated:
      if (hasRoomFor(1, request, 301, status)) request.write(status, u32{simulated_});
      return;
    case kGetFPGAVersions:
      return answerFPGAVersions(request, status);
    case kGetLocation:
      return answerLocation(request, status);

    case kGetLoadFailure:
      return reportLoadFailure(status);
    case kMarkFailed:
      failed_ = true;
      return recordLoadFailure(kDeviceFailed, status);
    case kSetLoadFailure:
      return replaceLoadFailure(request, status);
    case kQueryStorageSection:
      return queryStorageSection(request, status);
    case kReadStorage:
      return readStorage(request, status);
    case kWriteStorage:
      return writeStorage(request, status);
    case kEraseStorage:
      return eraseStorage(request, status);

    case kPublishAccessory:
      return controlHook70(status);
    case kWithdrawAccessory:
      return controlHook71(status);
    default:
      if (!tAccessoryPort::serves(code)) setTStatus2(status, kNotSupported, {kSource, 431});
      if (checkState(status)) accessory_.control(request, status);
  }
}

void tPXIe_VXDriver::answerFPGAVersions(const tControlRequest& request, tStatus2& status) {
  if (!hasRoomFor(3, request, 1471, status)) return;
  const u32 loaded = getFPGAVersion(status);
  const u32 oldest = getFPGAOldestCompatibleVersion(status);
  request.write(status, loaded, oldest, getMinimumFPGAVersionOrZero());
}

void tPXIe_VXDriver::answerLocation(const tControlRequest& request, tStatus2& status) {
  if (!require(deviceNode_ != nullptr && holds(request.out, sizeof(u32), status), {kSource, 1499}, status)) return;
  request.write(status, deviceNode_->getProperty(kDeviceLocationProperty, nullptr));
}

void tPXIe_VXDriver::replaceLoadFailure(const tControlRequest& request, tStatus2& status) {
  i32 code = kSuccess;
  require(holdsExactly(request.in, sizeof code, status), {kSource, 390}, status);
  if (!request.read(status, code)) return;
  if (!hasLoadFailure()) return recordLoadFailure(code, status);

  // Only the unspecific code of kMarkFailed gives way to the real reason.
  tStatus2 stored;
  loadFailure_->getReservationState(stored);
  if (stored.getCode() != kDeviceFailed) return;
  loadFailure_->setFailure(code);
  failurePending_ = true;
  failed_ = false;
}

// The storage codes are for a device that failed to load; a healthy one is served by the EEPROM supervisor.

template <class tOperation>
void tPXIe_VXDriver::repairStorage(void (tEEPROM::*enterMode)(tStatus2&), tStatus2& status, tOperation operation) {
  if (status.isFatal()) return;
  tEEPROM* const eeprom = getEEPROM();
  if (eeprom == nullptr) {
    checkState(status);
    reportLoadFailure(status);
    setTStatus2(status, kBadPointer, {kSource, __LINE__});
    return;
  }
  (eeprom->*enterMode)(status);
  if (status.isFatal()) return;
  operation(*eeprom);
  runMerged(status, [&](tStatus2& step) { eeprom->setIdleMode(step); });
}

void tPXIe_VXDriver::queryStorageSection(const tControlRequest& request, tStatus2& status) {
  u32 section = 0;
  require(hasLoadFailure() && holds(request.in, sizeof section, status), {kSource, 1524}, status);
  hasRoomFor(2, request, 1524, status);
  request.read(status, section);
  repairStorage(&tEEPROM::setReadMode, status, [&](tEEPROM& eeprom) {
    const u32 size = eeprom.getSectionSize(section, status);
    request.write(status, size, eeprom.getSectionAddress(section, status));
  });
}

void tPXIe_VXDriver::readStorage(const tControlRequest& request, tStatus2& status) {
  u32 address = 0;
  u32 count = 0;
  require(hasLoadFailure() && holds(request.in, kStorageHeaderSize, status), {kSource, 1564}, status);
  request.read(status, address, count);
  require(holds(request.out, count, status), {kSource, 1572}, status);
  repairStorage(&tEEPROM::setReadMode, status,
                [&](tEEPROM& eeprom) { eeprom.readBytes(address, bytesOf(*request.out, 0, count, status), status); });
}

void tPXIe_VXDriver::writeStorage(const tControlRequest& request, tStatus2& status) {
  u32 address = 0;
  u32 count = 0;
  require(hasLoadFailure() && holds(request.in, kStorageHeaderSize, status), {kSource, 1648}, status);
  request.read(status, address, count);
  require(holds(request.in, u64{count} + kStorageHeaderSize, status), {kSource, 1656}, status);
  repairStorage(&tEEPROM::setWriteMode, status, [&](tEEPROM& eeprom) {
    eeprom.writeBytes(address, bytesOf(*request.in, kStorageHeaderSize, count, status), status);
  });
}

void tPXIe_VXDriver::eraseStorage(const tControlRequest& request, tStatus2& status) {
  u32 address = 0;
  u32 length = 0;
  require(hasLoadFailure() && holdsExactly(request.in, kStorageHeaderSize, status), {kSource, 1608}, status);
  request.read(status, address, length);
  repairStorage(&tEEPROM::setWriteMode, status, [&](tEEPROM& eeprom) { eeprom.eraseRange(address, length, status); });
}

}  // namespace nQelVarnel100
