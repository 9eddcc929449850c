#include "bus/ports/config_port_helper.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "frame/polling.h"
#include "regmaps/controller/zorbel_config_port.h"
#include "regmaps/controller/zorbel_config_port_bit_banging.h"
#include "regmaps/controller/zorbel_config_port_fpga.h"
#include "regmaps/controller/zorbel_config_port_i2c.h"
#include "regmaps/controller/zorbel_config_port_parallel.h"
#include "regmaps/controller/zorbel_config_port_spi.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tconfigporthelper";
constexpr char kAcknowledgeSource[] = "tConfigPortHelper";

// Bridge registers.
constexpr u32 kPortCountRegister = 0x018;
constexpr u32 kPortCountShift = 24;
constexpr u32 kWindowControl = 0x0C0;
constexpr u32 kWindowOffsetMask = 0xFFFFFF00;
constexpr u32 kWindowEnable = 1u << 7;
constexpr u32 kWindowSizeLog2Mask = 0x1F;
constexpr u32 kBlockBase = 0x400;
constexpr u32 kBlockSize = 0x1FF;
constexpr u32 kBlockStatus = 0x10;
constexpr u32 kPortSize = 16;

constexpr u32 windowPage(u32 port) { return 0x0E0 + 4 * port; }
constexpr u32 portRegister(u32 port, u32 index = 0) { return 0x580 + kPortSize * port + 4 * index; }

constexpr u32 kCapabilityFieldsPerPort = 6;

// The bits of an I2C command beside its byte.
constexpr u32 kI2CPlain = 0;
constexpr u32 kI2CStop = 1u << 8;
constexpr u32 kI2CAcknowledge = 1u << 9;
constexpr u32 kI2CStart = 1u << 10;
constexpr u32 kI2CSend = 1u << 11;
constexpr u8 kI2CReadAddress = 1;

constexpr u32 kFPGAReady = 1u << 2;
constexpr u32 kFPGAWritesPerCheck = 30;

bool require(bool condition, tStatus2& status, u32 line = __builtin_LINE()) {
  if (!condition) setTStatus2(status, kBadState, {kSource, line});
  return status.isNotFatal();
}

}  // namespace

/// A port mode's code, and the field of port 0's capabilities that allows it.
struct tConfigPortHelper::tMode {
  static const tMode kFPGA, kI2C, kSPI;

  u32 code;
  u32 capabilityField;
};

constexpr tConfigPortHelper::tMode tConfigPortHelper::tMode::kFPGA = {.code = 1, .capabilityField = 2};
constexpr tConfigPortHelper::tMode tConfigPortHelper::tMode::kI2C = {.code = 3, .capabilityField = 4};
constexpr tConfigPortHelper::tMode tConfigPortHelper::tMode::kSPI = {.code = 4, .capabilityField = 3};

tConfigPortHelper::tConfigPortHelper(const tBridgeWindow& bridge, u32 controllerOffset, tStatus2& status)
    : bridge_(bridge) {
  if (status.isFatal()) return;
  auto& saved = savedPort0Registers_.emplace();
  for (u32 n = 0; n < saved.size(); ++n) saved[n] = bridge_.read32(portRegister(0, n));

  windowSpace_.initialize(controllerOffset, status);
  blockBus_ = make<tMappedRegisterBus>(status, bridge_.base() + kBlockBase, kBlockSize, kBlockStatus, status);
  if (!blockBus_) return;
  block_ = make<tZorbelConfigPort>(status, *blockBus_, status);
  if (!block_) return;

  portCount_ = std::min(static_cast<u8>(bridge_.read32(kPortCountRegister) >> kPortCountShift), kMaxPorts);
  for (u8 port = 0; port < portCount_ && status.isNotFatal(); ++port) createPort(port, status);
  withRecord(status, [&](tStatus& record) { createMutex(mutex_, record); });
}

void tConfigPortHelper::createPort(u8 number, tStatus2& status) {
  bridge_.write32(windowPage(number), 0);
  tPort& port = ports_[number];
  port.bus = make<tMappedRegisterBus>(status, bridge_.base() + portRegister(number), kPortSize, 0u, status);
  if (!port.bus) return;
  port.bitBanging = make<tZorbelConfigPortBitBanging>(status, *port.bus, status);
  port.spi = make<tZorbelConfigPortSPI>(status, *port.bus, status);
  port.parallel = make<tZorbelConfigPortParallel>(status, *port.bus, status);
  port.i2c = make<tZorbelConfigPortI2C>(status, *port.bus, status);
  port.fpga = make<tZorbelConfigPortFPGA>(status, *port.bus, status);
}

tConfigPortHelper::~tConfigPortHelper() {
  if (window_) bridge_.write32(windowPage(kSPIPort), 0);
  if (!savedPort0Registers_) return;
  const auto& saved = *savedPort0Registers_;
  for (u32 n = 0; n < saved.size(); ++n) bridge_.write32(portRegister(0, n), saved[n]);
}

// ---- Claims

tZorbelConfigPortSPI* tConfigPortHelper::openPort0(tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const tKernelLockGuard guard(mutex_);
  if (!enterMode(kSPIPort, tMode::kSPI, status) || !finishClaim(kSPIPort, status)) return nullptr;
  return ports_[kSPIPort].spi.get();
}

tZorbelConfigPortI2C* tConfigPortHelper::openI2CPort(u8 port, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const tKernelLockGuard guard(mutex_);
  if (!require(!i2cPort_, status) || !enterMode(port, tMode::kI2C, status)) return nullptr;
  block_->portSelect.writeI2cPort(port, status);
  if (!finishClaim(port, status)) return nullptr;
  i2cPort_ = port;
  return ports_[port].i2c.get();
}

tZorbelConfigPortFPGA* tConfigPortHelper::openFPGAPort(tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const tKernelLockGuard guard(mutex_);
  if (!enterMode(kFPGAPort, tMode::kFPGA, status)) return nullptr;
  block_->portSelect.writeFpgaPort(kFPGAPort, status);
  if (!finishClaim(kFPGAPort, status)) return nullptr;
  fpgaPort_ = kFPGAPort;
  return ports_[kFPGAPort].fpga.get();
}

bool tConfigPortHelper::enterMode(u8 port, const tMode& mode, tStatus2& status) {
  if (!require(port < portCount_ && !ports_[port].claimed, status)) return false;
  const u32 capability = kCapabilityFieldsPerPort * port + mode.capabilityField;
  if (!require(block_->portCapabilities.readField(capability, status) != 0, status)) return false;
  block_->portMode.writeField(port + 1u, mode.code, status);
  return status.isNotFatal();
}

bool tConfigPortHelper::finishClaim(u8 port, tStatus2& status) {
  // The mode must have reached the chip before the port is handed out.
  blockBus_->readStatusRegister(status);
  ports_[port].claimed = status.isNotFatal();
  return ports_[port].claimed;
}

void tConfigPortHelper::releasePort(u8 port, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);
  if (!require(isClaimed(port) && !(port == kSPIPort && window_), status)) return;
  ports_[port].claimed = false;
  if (i2cPort_ == port) i2cPort_.reset();
  if (fpgaPort_ == port) fpgaPort_.reset();
}

// ---- The memory window

tMappedRegisterBus* tConfigPortHelper::openWindow(u32 size, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const tKernelLockGuard guard(mutex_);
  if (!require(isClaimed(kSPIPort) && !window_, status)) return nullptr;

  const u64 windowSize = std::bit_ceil<u64>(std::max(size, tWindowSpace::kBlockSize));
  const std::optional<u32> offset = windowSpace_.find(windowSize);
  require(offset.has_value(), status);
  if (!offset) return nullptr;

  bridge_.write32(kWindowControl, *offset | kWindowEnable | static_cast<u32>(std::countr_zero(windowSize)));
  if (!require(bridge_.read32(kWindowControl) & kWindowEnable, status)) return nullptr;

  window_ = make<tMappedRegisterBus>(status, bridge_.base() + *offset, windowSize, 0u, status);
  if (window_) windowSpace_.take(*offset, windowSize);
  return window_.get();
}

void tConfigPortHelper::closeWindow(tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);
  if (!require(window_ != nullptr, status)) return;

  const u32 control = bridge_.read32(kWindowControl);
  const u32 offset = control & kWindowOffsetMask;
  const u64 size = u64{1} << (control & kWindowSizeLog2Mask);
  if (!require((control & kWindowEnable) && windowSpace_.contains(offset, size), status)) return;

  // The chip keeps the window enabled; only its page goes back to 0.
  bridge_.write32(windowPage(kSPIPort), 0);
  window_.reset();
  require(windowSpace_.giveBack(offset, size), status);
}

void tConfigPortHelper::setWindowPage(u32 page, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);
  if (!require(window_ && page % tWindowSpace::kBlockSize == 0, status)) return;
  if (!require(bridge_.read32(kWindowControl) & kWindowEnable, status)) return;
  bridge_.write32(windowPage(kSPIPort), page);
}

// ---- I2C

void tConfigPortHelper::i2cWrite(u8 port, u8 device, u8 deviceRegister, u8 value, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);
  if (!require(i2cPort_ == port, status)) return;
  i2cSendByte(device, kI2CStart, status);
  i2cSendByte(deviceRegister, kI2CPlain, status);
  i2cSendByte(value, kI2CStop, status);
}

u8 tConfigPortHelper::i2cRead(u8 port, u8 device, u8 deviceRegister, tStatus2& status) {
  return static_cast<u8>(i2cReadBytes(port, device, deviceRegister, sizeof(u8), status));
}

u16 tConfigPortHelper::i2cRead16(u8 port, u8 device, u8 deviceRegister, tStatus2& status) {
  return i2cReadBytes(port, device, deviceRegister, sizeof(u16), status);
}

u16 tConfigPortHelper::i2cReadBytes(u8 port, u8 device, u8 deviceRegister, u32 count, tStatus2& status) {
  if (status.isFatal()) return 0;
  const tKernelLockGuard guard(mutex_);
  if (!require(i2cPort_ == port, status)) return 0;
  i2cSendByte(device, kI2CStart, status);
  i2cSendByte(deviceRegister, kI2CPlain, status);
  i2cSendByte(device | kI2CReadAddress, kI2CStart, status);
  u32 value = 0;
  for (u32 left = count; left > 0; --left) {
    value = value << 8 | i2cReceiveByte(left > 1 ? kI2CAcknowledge : kI2CStop, status);
  }
  return status.isFatal() ? 0 : static_cast<u16>(value);
}

void tConfigPortHelper::i2cSendByte(u8 byte, u32 framing, tStatus2& status) {
  block_->i2cCommand.writeRegister(kI2CSend | framing | byte, status, true);
  i2cWaitForAcknowledge(status);
}

u8 tConfigPortHelper::i2cReceiveByte(u32 framing, tStatus2& status) {
  block_->i2cCommand.writeRegister(framing, status, true);
  i2cWaitWhileBusy(status);
  return static_cast<u8>(block_->i2cStatus.getByte());
}

void tConfigPortHelper::i2cWaitForAcknowledge(tStatus2& status) {
  i2cWaitWhileBusy(status);
  if (status.isFatal()) return;
  if (!block_->i2cStatus.readAcknowledged(status))
    setTStatus2(status, kHardwareTimeout, {kAcknowledgeSource, __LINE__});
}

void tConfigPortHelper::i2cWaitWhileBusy(tStatus2& status) {
  pollUntil({.limit = 1_s}, status, [&] { return !block_->i2cStatus.readBusy(status); });
}

// ---- FPGA configuration

void tConfigPortHelper::beginFPGAConfiguration(u32 byteCount, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);
  if (!require(fpgaPort_.has_value(), status)) return;
  block_->fpgaControl.writeBit0(1, status);
  block_->fpgaByteCount.writeRegister(byteCount, status);
  block_->fpgaCommand.writeDirectStart(1, status);
  pollUntil(
      {.limit = 5_s, .onTimeout = kTransferTimeout, .verdict = tVerdict::kLastRead, .origin = {kSource, __LINE__}},
      status, [&] { return block_->fpgaStatus.readRegister(status) & kFPGAReady; });
}

void tConfigPortHelper::writeFPGAWord(u32 word, tStatus2& status) {
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);
  if (!require(fpgaPort_.has_value(), status)) return;
  block_->fpgaData32.writeDirect(word, status);
}

void tConfigPortHelper::writeFPGAImage(std::span<const u8> image, tStatus2& status) {
  static_assert(std::endian::native == std::endian::little, "the engine sends bits 7:0 first");
  if (status.isFatal()) return;
  const tKernelLockGuard guard(mutex_);
  if (!require(fpgaPort_.has_value(), status)) return;

  for (size_t writes = 0; !image.empty() && status.isNotFatal(); ++writes) {
    if (u64 word = 0; image.size() >= sizeof word) {
      std::memcpy(&word, image.data(), sizeof word);
      block_->fpgaData64.writeDirect(word, status);
      image = image.subspan(sizeof word);
    } else {
      block_->fpgaData8.writeDirect(image.front(), status);
      image = image.subspan(1);
    }
    if (writes % kFPGAWritesPerCheck == 0 && block_->fpgaStatus.readRegister(status) == kFPGAError) {
      setTStatus2(status, kFirmwareFault, {kSource, __LINE__});
    }
  }
}

u32 tConfigPortHelper::readFPGAStatus(tStatus2& status) {
  if (status.isFatal()) return 0;
  // Past the register's cache, which belongs to whoever holds the mutex.
  return blockBus_->read32(block_->fpgaStatus.getOffset(), status);
}

}  // namespace nQelPellam100
