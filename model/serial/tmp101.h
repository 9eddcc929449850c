#pragma once

#include "model/bridge/i2c_engine.h"

namespace model {

// The TMP101 temperature sensor on an I2C port. It comes up with a resolution of 9 bits.
class tTMP101 : public tDevice, public iI2CTarget {
 public:
  tTMP101(tBoard& board, u32 port) : tDevice(board) { board.get<tI2CEngine>().attach(port, 0x90, *this); }

  i16 sixteenths = 25 * 16;  // the temperature, in sixteenths of a degree
  u8 configuration = 0;

 private:
  static constexpr u8 kConfigurationPointer = 1;

  void writeRegister(u8 pointer, u8 value) override {
    if (pointer == kConfigurationPointer) configuration = value;
  }

  u8 readRegister(u8 pointer, u32 index) override {
    if (pointer == kConfigurationPointer) return configuration;
    const u32 bits = 9 + field(configuration, 6, 5);
    const u64 result = static_cast<u16>(sixteenths * 16) & ~widthMask(16 - bits);
    return static_cast<u8>(index == 0 ? result >> 8 : result);
  }
};

}  // namespace model
