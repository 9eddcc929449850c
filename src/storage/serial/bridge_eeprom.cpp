#include "storage/serial/bridge_eeprom.h"

#include "frame/polling.h"
#include "regmaps/controller/zorbel_config_port_spi.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tZorbelKRX9EEPROM";

constexpr u32 kSize = tMemoryCache::kSize;
constexpr u32 kAddressBits = 16;
constexpr u32 kMaxReadySleeps = 51;

}  // namespace

tZorbelKRX9EEPROM::tZorbelKRX9EEPROM(tConfigPortHelper* ports, const tDeviceCaps& caps, bool simulated,
                                     tStatus2& status)
    : tBaseKRX9EEPROM(caps, simulated, status), port_(ports) {}

void tZorbelKRX9EEPROM::initialize(tStatus2& status) {
  if (status.isFatal() || simulated_) return;
  setReadMode(status);
  loadFromDevice(0, kSize, status);
  returnToIdle(*this, status);

  tBaseKRX9EEPROM::initialize(status);
  setReadMode(status);
  checkSectionCRCs(status);
  returnToIdle(*this, status);
}

void tZorbelKRX9EEPROM::checkSectionCRCs(tStatus2& status) {
  if (!keepsCRCs(status)) return;
  const bool written = getStoredCRC(kCalibration, status) != kBlank;
  if (status.isFatal()) return;
  if (written) {
    for (const tSectionIndex index : kAddressOrder) verifySectionCRC(index, status);
    crcChecked_ = true;
    return;
  }
  returnToIdle(*this, status);
  setWriteMode(status);
  for (const tSectionIndex index : kAddressOrder) writeSectionCRC(index, status);
  returnToIdle(*this, status);
  setReadMode(status);
}

void tZorbelKRX9EEPROM::readBytes(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) {
  if (mode_ == tAccessMode::kIdle) setTStatus2(status, kNotReadable, {kSource, __LINE__});
  if (status.isFatal() || bytes.empty()) return;
  const auto length = static_cast<u32>(bytes.size());
  loadFromDevice(address, length, status);
  readValue(address, bytes, byteOrder, status);
  verifySectionCRCsInRange(address, length, status);
}

void tZorbelKRX9EEPROM::writeBytes(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) {
  if (mode_ != tAccessMode::kWrite) setTStatus2(status, kNotReadable, {kSource, __LINE__});
  if (status.isFatal() || bytes.empty() || simulated_) return;
  const auto length = static_cast<u32>(bytes.size());
  writeValue(address, bytes, byteOrder, status);
  cache_.flushRange(*this, address, lastOf(address, length), status);
  updateSectionCRCsInRange(address, length, status);
}

void tZorbelKRX9EEPROM::refresh(tStatus2& status) {
  if (simulated_) return;
  if (mode_ != tAccessMode::kRead) setTStatus2(status, kNotReadable, {kSource, __LINE__});
  loadFromDevice(0, kSize, status);
}

void tZorbelKRX9EEPROM::commit(tStatus2& status) {
  if (mode_ != tAccessMode::kWrite) setTStatus2(status, kNotWritable, {kSource, __LINE__});
  cache_.flushRange(*this, 0, kSize - 1, status);
  for (const tSectionIndex index : kAddressOrder) writeSectionCRC(index, status);
}

void tZorbelKRX9EEPROM::setReadMode(tStatus2& status) { enterMode(tAccessMode::kRead, status); }
void tZorbelKRX9EEPROM::setWriteMode(tStatus2& status) { enterMode(tAccessMode::kWrite, status); }

void tZorbelKRX9EEPROM::setIdleMode(tStatus2& status) {
  if (status.isFatal()) return;
  port_.release(status);
  mode_ = tAccessMode::kIdle;
}

// Here and in claimPort, the fields without a name are the port's timing and framing for this part.
void tZorbelKRX9EEPROM::enterMode(tAccessMode mode, tStatus2& status) {
  if (status.isFatal() || mode_ == mode) return;
  if (!simulated_) {
    if (mode_ == tAccessMode::kIdle) claimPort(status);
    tZorbelConfigPortSPI* const spi = port_.registers(status);
    if (spi == nullptr) return;
    // Register 1 is the frame of a window read, 2 that of a window write, and 3 holds their opcodes.
    if (mode == tAccessMode::kRead) {
      spi->setReg1Bit31(1, status);
      spi->setReg1Bits21To16(kAddressBits, status);
      spi->setReg1Bits30To24(3, status);
      spi->setReg1Bits13To8(5, status);
      spi->flushReg1(status);
      spi->writeReg3Bits23To16(kOpRead, status);
    } else {
      // While writing, a window read polls the part's status.
      spi->setReg1Bit31(0, status);
      spi->setReg1Bits21To16(0, status);
      spi->setReg1Bits30To24(0, status);
      spi->setReg1Bits13To8(8, status);
      spi->flushReg1(status);
      spi->writeReg2Bits4To0(8, status);
      spi->writeReg3Bits23To16(kOpReadStatus, status);
    }
  }
  if (status.isNotFatal()) mode_ = mode;
}

void tZorbelKRX9EEPROM::claimPort(tStatus2& status) {
  port_.claim(kSize, kSource, status);
  tZorbelConfigPortSPI* const spi = port_.registers(status);
  if (spi == nullptr) return;
  port_.setTiming({.bits7To0 = 13, .bits21To16 = 7, .bits29To24 = 5}, status);
  spi->setReg1Bit23(0, status);
  spi->setReg1Bit22(0, status);
  spi->setReg1Bit15(1, status);
  spi->setReg1Bit14(1, status);
  spi->setReg1Bit7(0, status);
  spi->setReg1Bit6(0, status);
  spi->setReg1Bit5(0, status);
  spi->setReg1Bits4To0(8, status);
  spi->setReg2Bit31(0, status);
  spi->setReg2Bits30To24(8, status);
  spi->setReg2Bit23(0, status);
  spi->setReg2Bit22(0, status);
  spi->setReg2Bit15(1, status);
  spi->setReg2Bit14(1, status);
  spi->setReg2Bits13To8(0, status);
  spi->setReg2Bit7(0, status);
  spi->setReg2Bit6(0, status);
  spi->setReg2Bit5(0, status);
}

void tZorbelKRX9EEPROM::loadFromDevice(u32 address, u32 count, tStatus2& status) {
  if (simulated_) return;
  // Nothing below checks an offset into the window.
  if (mode_ == tAccessMode::kIdle) setTStatus2(status, kNotReadable, {kSource, __LINE__});
  if (u64{address} + count > kSize) setTStatus2(status, kBadOffset, {kSource, __LINE__});
  if (status.isFatal()) return;

  const tAccessMode mode = mode_;
  setReadMode(status);
  for (u32 at = address; at < address + count && status.isNotFatal(); ++at) {
    cache_.writeByte(at, port_.readWindow(at, status), status);
  }
  cache_.markClean(address, lastOf(address, count), status);
  enterMode(mode, status);
}

void tZorbelKRX9EEPROM::writeToDevice(tConstBytes bytes, u32 address, tStatusView status) {
  if (status.isFatal() || simulated_) return;
  tStatus2 own;
  for (const u8 byte : bytes) writeEEPROMByte(address++, byte, own);
  status.merge(own);
}

void tZorbelKRX9EEPROM::writeEEPROMByte(u32 address, u8 value, tStatus2& status) {
  // The port always sends a data byte; the part ignores the one that follows a write enable.
  send(kOpWriteEnable, 0, 0, 0, status);
  send(kOpProgram, kAddressBits, address, value, status);
}

void tZorbelKRX9EEPROM::send(tSPIOpcode opcode, u32 addressBits, u32 address, u8 value, tStatus2& status) {
  if (tZorbelConfigPortSPI* const spi = port_.registers(status)) {
    spi->writeReg2Bits21To16(addressBits, status);
    spi->writeReg3Bits7To0(opcode, status);
  }
  port_.writeWindow(address, value, status);
  waitEEPROMReady(status);
}

// Bounded by a count and not by the clock: a sleep may last much longer than it was asked to.
void tZorbelKRX9EEPROM::waitEEPROMReady(tStatus2& status) {
  for (u32 sleeps = 1; port_.isPartBusy(status); ++sleeps) {
    sleepFor(1_ms, status);
    if (sleeps == kMaxReadySleeps) setTStatus2(status, kTransferTimeout, {kSource, __LINE__});
  }
}

void tZorbelKRX9EEPROM::writeSectionCRC(u32 index, tStatus2& status) {
  if (!keepsCRCs(status)) return;
  u16 crc = computeSectionCRC(index, status);
  const u32 address = getSectionCRCAddress(index, status);
  writeValue(address, storedBytesOf(crc), kStoredOrder, status);
  cache_.flushRange(*this, address, lastOf(address, sizeof crc), status);
}

void tZorbelKRX9EEPROM::updateSectionCRCsInRange(u32 address, u32 length, tStatus2& status) {
  for (const tSectionIndex index : sectionsInRange(address, length)) writeSectionCRC(index, status);
}

}  // namespace nQelPellam100
