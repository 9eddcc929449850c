#include "bus/ports/config_io_port2_helper.h"

#include "bus/ports/sideband_registers.h"
#include "frame/status_record.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tconfigioport2helper";

constexpr u32 addressOf(u32 deviceRegister) { return sideband::address(deviceRegister, 2); }

// The device's control register.
constexpr u32 kControl = 0x00;
constexpr u32 kPrepare = 0x01;
constexpr u32 kConfiguredFlags = 0xF0;

// The configuration sequence. What its values mean is the device's own affair.
constexpr tRegisterWrite kDeviceSettings[] = {
    {0x08, 0x03010070}, {0x0C, 0x00000002}, {0x10, 0x00002710}, {kControl, 0x106}};
constexpr u32 kReadBackMask = 0xF7;
constexpr tRegisterWrite kEmptyCommand = {sideband::kCommand, addressOf(kControl)};
constexpr tRegisterWrite kBridgeSettings[] = {kEmptyCommand, {sideband::kData, 0x80}, {0x698, 0x81}, {0x6A4, 0}};
constexpr u32 kProgressRegister = 0x694;
constexpr u32 kFinished = 0x1F6;
constexpr tRegisterWrite kFinalSetting = {0x680, 0x200200};

/// For the waits whose time-out is judged later, by a timer of their own.
constexpr tPoll kSilentWait = {.limit = 1_s, .pause = kYield, .onTimeout = kSuccess, .leaveOnError = true};

/// Ends at once, without an error, where the thread may not sleep.
void settle() { tPreciseTimer(10_ms, true).waitUntilExpired(); }

}  // namespace

tConfigIOPort2Helper::tConfigIOPort2Helper(const tBridgeWindow& bridge, tStatus2& status) : bridge_(bridge) {
  withRecord(status, [&](tStatus& record) { createMutex(mutex_, record); });
}

i32 tConfigIOPort2Helper::readRegister(u32 deviceRegister, tStatus2& status) {
  if (status.isFatal()) return -1;
  const tKernelLockGuard guard(mutex_);
  return static_cast<i32>(sideband::read(bridge_, addressOf(deviceRegister), status));
}

void tConfigIOPort2Helper::writeRegister(u32 deviceRegister, u32 value, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);
  sideband::write(bridge_, addressOf(deviceRegister), value);
}

void tConfigIOPort2Helper::waitForRegister(u32 deviceRegister, u32 expected, u32 mask, tStatus2& status) {
  if (status.isFatal()) return;
  const auto read = [&] { return static_cast<u32>(readRegister(deviceRegister, status)); };
  if (deviceRegister != kControl || (expected & kPrepare)) {
    pollUntil(sideband::kWait, status, [&] { return (read() & mask) == (expected & mask); });
    return;
  }

  const auto isConfigured = [&] { return (read() & kConfiguredFlags) == kConfiguredFlags; };
  tHardwarePollingTimer timer(status, kHardwareTimeout, kSilentWait.limit);
  pollUntil(kSilentWait, status, isConfigured);
  if (!isConfigured()) setTStatus2(status, kBadState, {kSource, __LINE__});
  timer.checkTimeout();
}

void tConfigIOPort2Helper::prepare(tStatus2& status) {
  writeRegister(kControl, kPrepare, status);
  waitForRegister(kControl, kPrepare, kConfiguredFlags | kPrepare, status);
}

void tConfigIOPort2Helper::configure(tStatus2& status) {
  if (status.isFatal()) return;
  for (const auto& [deviceRegister, value] : kDeviceSettings) {
    writeRegister(deviceRegister, value, status);
    waitForRegister(deviceRegister, value, kReadBackMask, status);
  }

  // The bridge gets these even if the device has not answered.
  const auto write = [&](const tRegisterWrite& setting) { bridge_.write32(setting.offset, setting.value); };
  for (const tRegisterWrite& setting : kBridgeSettings) write(setting);
  settle();
  write(kEmptyCommand);

  // This time-out is recorded last, so it does not hold back the final write.
  tHardwarePollingTimer timer(status, kHardwareTimeout, kSilentWait.limit);
  pollUntil(kSilentWait, status, [&] { return bridge_.read32(kProgressRegister) == kFinished; });
  if (status.isNotFatal()) write(kFinalSetting);
  settle();
  timer.checkTimeout();
}

}  // namespace nQelPellam100
