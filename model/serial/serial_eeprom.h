#pragma once

#include "model/bridge/spi_window.h"
#include "model/serial/store_image.h"

namespace model {

// The 2048-byte SPI EEPROM. A byte is written without an erase, after a write enable, and takes a write cycle during
// which the part answers nothing but a status read.
class tSerialEEPROM : public tDevice, private iSPITarget {
 public:
  static constexpr u32 kSize = 2048;

  explicit tSerialEEPROM(tBoard& board, tImage image = {});

  tImage bytes;                       // always kSize of them
  std::vector<u32> writtenAddresses;  // in order
  bool stuckBusy = false;

 private:
  void write(const tSPICommand& command) override;
  u8 read(const tSPICommand& command) override;

  bool writeEnabled_ = false;
  tTimer writeCycle_{schedule()};
};

}  // namespace model
