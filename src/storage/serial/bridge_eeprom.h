#pragma once

#include "storage/serial/base_eeprom.h"
#include "storage/spi_port.h"

namespace nQelPellam100 {

/// The serial EEPROM on the bridge's SPI port, which it holds exactly while it is not idle. Reading takes read or
/// write mode; writing and committing take write mode.
class tZorbelKRX9EEPROM final : public tBaseKRX9EEPROM, private iMemoryDevice {
 public:
  tZorbelKRX9EEPROM(tConfigPortHelper* ports, const tDeviceCaps& caps, bool simulated, tStatus2& status);

  /// Loads the copy, finds the sections and checks them; leaves the device idle.
  void initialize(tStatus2& status) override;
  /// Verifies the CRCs, or writes them if that has never been done.
  void checkSectionCRCs(tStatus2& status) override;

  void readBytes(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) override;
  void writeBytes(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) override;
  void refresh(tStatus2& status) override;
  void commit(tStatus2& status) override;
  void reload(tStatus2& status) override { refresh(status); }
  void setReadMode(tStatus2& status) override;
  void setWriteMode(tStatus2& status) override;
  void setIdleMode(tStatus2& status) override;

 private:
  void writeToDevice(tConstBytes bytes, u32 address, tStatusView status) override;
  void loadFromDevice(u32 address, u32 count, tStatus2& status);

  void enterMode(tAccessMode mode, tStatus2& status);
  void claimPort(tStatus2& status);
  void writeEEPROMByte(u32 address, u8 value, tStatus2& status);
  void send(tSPIOpcode opcode, u32 addressBits, u32 address, u8 value, tStatus2& status);
  void waitEEPROMReady(tStatus2& status);

  void writeSectionCRC(u32 index, tStatus2& status);
  void updateSectionCRCsInRange(u32 address, u32 length, tStatus2& status);

  tSPIPort port_;
  tAccessMode mode_ = tAccessMode::kIdle;
};

}  // namespace nQelPellam100
