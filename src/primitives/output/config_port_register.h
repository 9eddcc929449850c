#pragma once

#include "frame/sync.h"
#include "registers/register_link.h"

namespace nQelPellam100 {

class tConfigPortHelper;

/// The way to an I2C device whose registers are all read through one: written with a register's address, it reads back
/// that register. Somebody else must hold the port open. When disabled, or without ports, every read gives 0.
class tConfigPortRegister final : public iRegisterLink {
 public:
  struct tAddress {
    u8 port;
    u8 device;
    u8 readBackRegister;
  };

  tConfigPortRegister(tConfigPortHelper* ports, tAddress address, bool disabled, tStatus2& status)
      : lock_(status), ports_(disabled ? nullptr : ports), address_(address) {}

  u8 writeAndReadBack(u8 value, tStatus2& status);
  void write(u8 deviceRegister, u8 value, tStatus2& status);

  u8 readRegister(u32 address, tStatus2& status) override { return writeAndReadBack(static_cast<u8>(address), status); }
  void writeRegister(u32 address, u8 value, tStatus2& status) override {
    write(static_cast<u8>(address), value, status);
  }

 private:
  tMutex lock_;  // keeps another reader from moving the read-back register
  tConfigPortHelper* const ports_;
  const tAddress address_;
};

/// The Ilvar's CPLD, which shares its port with the temperature sensor.
inline constexpr tConfigPortRegister::tAddress kIlvarCpldAddress = {.port = 1, .device = 0x32, .readBackRegister = 17};

}  // namespace nQelPellam100
