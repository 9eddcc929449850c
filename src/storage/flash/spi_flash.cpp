#include "storage/flash/spi_flash.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "regmaps/controller/zorbel_config_port_spi.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tSST25SeriesFlashEEPROM";

// Values of the part's status register.
constexpr u8 kNoBlockProtected = 0x00;
constexpr u8 kAllBlocksProtected = 0x1C;

/// In the order of tCommand.
constexpr struct {
  tSPIOpcode opcode;
  u32 opcodeBits;
  u32 addressBits;
  u32 dataBits;
  bool reads = false;
} kCommands[] = {
    {kOpWriteEnable, 8, 0, 0},        //
    {kOpProgram, 8, 24, 8},           //
    {kOpProgram, 0, 0, 8},            //
    {kOpEraseSector, 8, 24, 0},       //
    {kOpEraseBlock, 8, 24, 0},        //
    {kOpEnableWriteStatus, 8, 0, 0},  //
    {kOpWriteStatus, 8, 0, 8},        //
    {kOpRead, 8, 24, 8, true},        //
    {kOpReadStatus, 8, 0, 8, true},
};

}  // namespace

tSST25SeriesFlashEEPROM::tSST25SeriesFlashEEPROM(tConfigPortHelper* ports, const tDeviceCaps& caps, bool simulated,
                                                 iCachingStrategy& strategy, tStatus2& status)
    : tBaseKRX9FlashEEPROM(caps.storageBytes, simulated), caps_(caps), strategy_(strategy), port_(ports) {
  if (simulated) return;
  port_.claim(kSectorSize, kSource, status);
  tZorbelConfigPortSPI* const spi = port_.registers(status);
  if (spi == nullptr) return;
  // The port's timing and framing for this part. Register 1 is the frame of a window read, 2 that of a window write.
  port_.setTiming({.bits7To0 = 16, .bits21To16 = 4, .bits29To24 = 20}, status);
  spi->setReg1Bits4To0(8, status);
  spi->setReg1Bit31(0, status);
  spi->setReg1Bit23(0, status);
  spi->setReg1Bit22(0, status);
  spi->setReg1Bit15(1, status);
  spi->setReg1Bit14(0, status);
  spi->setReg1Bits13To8(0, status);
  spi->setReg1Bit7(0, status);
  spi->setReg1Bit6(0, status);
  spi->setReg1Bit5(0, status);
  spi->flushReg1(status);
  spi->setReg2Bit31(0, status);
  spi->setReg2Bit23(0, status);
  spi->setReg2Bit22(0, status);
  spi->setReg2Bit15(1, status);
  spi->setReg2Bit14(0, status);
  spi->setReg2Bits13To8(0, status);
  spi->setReg2Bit7(0, status);
  spi->setReg2Bit6(0, status);
  spi->setReg2Bit5(0, status);
  spi->flushReg2(status);
}

tSST25SeriesFlashEEPROM::~tSST25SeriesFlashEEPROM() {
  tStatus2 dropped;
  tSST25SeriesFlashEEPROM::setIdleMode(dropped);
  releaseStatus2(dropped);
  strategy_.resetRegions(regions_, dropped);
}

void tSST25SeriesFlashEEPROM::initialize(tStatus2& status) {
  if (status.isFatal()) return;
  if (!simulated_) {
    setReadMode(status);
    const auto node = tKRX9EEPROMDeviceSpecificNode::find(*this, caps_, status);
    if (status.isFatal()) return;
    directAreaAddress_ = node.getValue(tNodeKey::kDirectAreaAddress, status);
    directAreaSize_ = node.getValue(tNodeKey::kDirectAreaSize, status);
    minimumFPGAVersion_ = node.getValue(tNodeKey::kMinimumFPGAVersion, status);
    layoutWordAddress_ = node.getValue(tNodeKey::kLayoutWordAddress, status);
    strategy_.layoutRegions(regions_, node, *this, caps_, status);
    if (status.isFatal()) return;
  }
  tStatus2 noSuchRegion;
  const u32 separatelyReported = strategy_.regionIndex(tRegionID::kSeparatelyReported, noSuchRegion);
  loadImage(strategy_.imageSize(caps_, status), separatelyReported, kSource, status);
  returnToIdle(*this, status);
}

void tSST25SeriesFlashEEPROM::setReadMode(tStatus2& status) {
  if (status.isNotFatal() && mode_ != tAccessMode::kWrite) mode_ = tAccessMode::kRead;
}

void tSST25SeriesFlashEEPROM::setWriteMode(tStatus2& status) {
  if (mode_ != tAccessMode::kWrite) writeProtection(kNoBlockProtected, status);
  if (status.isNotFatal()) mode_ = tAccessMode::kWrite;
}

void tSST25SeriesFlashEEPROM::setIdleMode(tStatus2& status) {
  if (status.isFatal()) return;
  if (mode_ == tAccessMode::kWrite) writeProtection(kAllBlocksProtected, status);
  mode_ = tAccessMode::kIdle;
}

void tSST25SeriesFlashEEPROM::writeProtection(u8 blockProtection, tStatus2& status) {
  if (simulated_) return;
  send(tCommand::kEnableWriteStatus, 0, 0, status);
  send(tCommand::kWriteStatus, 0, blockProtection, status);
}

u32 tSST25SeriesFlashEEPROM::describedValue(u32 value, u32 line, tStatus2& status) const {
  if (simulated_) return 0;
  if (value == kAbsent) setTStatus2(status, kNotSupported, {kSource, line});
  return status.isFatal() ? 0 : value;
}

u32 tSST25SeriesFlashEEPROM::getMinimumFPGAVersion(tStatus2& status) const {
  return describedValue(minimumFPGAVersion_, 255, status);
}

u32 tSST25SeriesFlashEEPROM::getDirectAreaAddress(tStatus2& status) const {
  return describedValue(directAreaAddress_, __LINE__, status);
}

u32 tSST25SeriesFlashEEPROM::getDirectAreaSize(tStatus2& status) const {
  return describedValue(directAreaSize_, __LINE__, status);
}

u32 tSST25SeriesFlashEEPROM::getLayoutWordAddress(tStatus2& status) const {
  return describedValue(layoutWordAddress_, __LINE__, status);
}

const tCachedRegion* tSST25SeriesFlashEEPROM::findRegion(tRegionID id, tStatus2& status) const {
  if (simulated_) return nullptr;
  const u32 index = strategy_.regionIndex(id, status);
  // A strategy with fixed positions also names regions that a failed start-up never laid out.
  if (index >= regions_.size()) setTStatus2(status, kNotSupported, {kSource, __LINE__});
  return status.isFatal() ? nullptr : &regions_[index];
}

u8 tSST25SeriesFlashEEPROM::readByte(u32 address, tStatus2& status) {
  if (simulated_) return 0;
  const u32 offset = selectPage(address, status);
  setUp(tCommand::kRead, status);
  return port_.readWindow(offset, status);
}

void tSST25SeriesFlashEEPROM::writeByte(u32 address, u8 value, tStatus2& status) {
  if (simulated_ || !requireWriteMode(kSource, status)) return;
  const u32 offset = selectPage(address, status);
  send(tCommand::kWriteEnable, offset, 0, status);
  send(tCommand::kProgram, offset, value, status);
  waitFlashReady(status);
  if (readByte(address, status) != value) setTStatus2(status, kStorageCorrupt, {kSource, __LINE__});
}

void tSST25SeriesFlashEEPROM::eraseSector(u32 address, tStatus2& status) {
  if (!simulated_ && requireWriteMode(kSource, status)) erase(tCommand::kEraseSector, address, status);
}

void tSST25SeriesFlashEEPROM::erase(tCommand command, u32 address, tStatus2& status) {
  selectPage(address, status);
  send(tCommand::kWriteEnable, 0, 0, status);
  send(command, 0, 0, status);
  waitFlashReady(status);
}

bool tSST25SeriesFlashEEPROM::requireWriteMode(const char* source, tStatus2& status) const {
  if (mode_ != tAccessMode::kWrite) setTStatus2(status, kBadState, {source, __LINE__});
  return status.isNotFatal();
}

u32 tSST25SeriesFlashEEPROM::selectPage(u32 address, tStatus2& status) {
  const u32 page = sectorOf(address);
  if (page != currentPage_) port_.setWindowPage(page, status);
  if (status.isNotFatal()) currentPage_ = page;
  return address - page;
}

void tSST25SeriesFlashEEPROM::setUp(tCommand command, tStatus2& status) {
  if (commandSetup_ == command) return;
  const auto& row = kCommands[static_cast<size_t>(command)];
  tZorbelConfigPortSPI* const spi = port_.registers(status);
  if (spi == nullptr) return;
  // Register 1 frames a window read, 2 a window write; register 3 holds the opcode of each.
  if (row.reads) {
    spi->writeReg3Bits23To16(row.opcode, status);
    spi->setReg2Bits4To0(row.opcodeBits, status);
    spi->setReg1Bits21To16(row.addressBits, status);
    spi->setReg1Bits30To24(row.dataBits, status);
    spi->flushReg1(status);
  } else {
    spi->writeReg3Bits7To0(row.opcode, status);
    spi->setReg2Bits4To0(row.opcodeBits, status);
    spi->setReg2Bits21To16(row.addressBits, status);
    spi->setReg2Bits30To24(row.dataBits, status);
    spi->flushReg2(status);
  }
  if (status.isNotFatal()) commandSetup_ = command;
}

void tSST25SeriesFlashEEPROM::send(tCommand command, u32 windowOffset, u8 value, tStatus2& status) {
  setUp(command, status);
  port_.writeWindow(windowOffset, value, status);
}

void tSST25SeriesFlashEEPROM::waitFlashReady(tStatus2& status) {
  setUp(tCommand::kReadStatus, status);
  pollUntil({.limit = getReadyLimit(), .onTimeout = kSuccess}, status, [&] { return !port_.isPartBusy(status); });
  if (port_.isPartBusy(status)) setTStatus2(status, kHardwareTimeout, {kSource, __LINE__});
}

}  // namespace nQelPellam100
