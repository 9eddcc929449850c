#pragma once

#include <array>
#include <utility>
#include <vector>

#include "model/bridge/i2c_engine.h"

namespace model {

// The CPLD that switches an Ilvar's output relays, on I2C port 1. Its registers are read through register 17.
class tIlvarCpld : public tDevice, public iI2CTarget {
 public:
  using tWrite = std::pair<u8, u8>;  // register, value

  explicit tIlvarCpld(tBoard& board) : tDevice(board) { board.get<tI2CEngine>().attach(1, 0x32, *this); }

  std::array<u8, 8> relayCodes{};
  // Every write, those that choose what register 17 reads included.
  std::vector<tWrite> written;
  // The scratch register's bits that read 0 whatever is written.
  u8 deadScratchBits = 0;
  // Those that cannot be cleared while every other bit is set, or set while every other bit is clear.
  u8 heldScratchBits = 0;
  u8 weakScratchBits = 0;

 private:
  static constexpr u8 kScratch = 0;
  static constexpr u8 kReadBack = 17;
  static constexpr u8 kFirstRelay = 0x12;

  u8* find(u8 address) {
    if (address >= kFirstRelay && address < kFirstRelay + relayCodes.size()) return &relayCodes[address - kFirstRelay];
    return address == kScratch ? &scratch_ : nullptr;
  }

  void writeRegister(u8 pointer, u8 value) override {
    written.emplace_back(pointer, value);
    if (pointer == kReadBack) {
      chosen_ = value;
      return;
    }
    if (u8* target = find(pointer)) *target = value;
    if (pointer == kScratch && (value | heldScratchBits) == 0xFF) scratch_ |= heldScratchBits;
    if (pointer == kScratch && (value & ~weakScratchBits) == 0) scratch_ &= static_cast<u8>(~weakScratchBits);
    scratch_ &= static_cast<u8>(~deadScratchBits);
  }

  u8 readRegister(u8 pointer, u32) override {
    const u8* source = pointer == kReadBack ? find(chosen_) : nullptr;
    return source != nullptr ? *source : 0;
  }

  u8 scratch_ = 0;
  u8 chosen_ = 0;
};

}  // namespace model
