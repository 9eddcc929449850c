#pragma once

#include <array>

#include "model/accessories/eeprom.h"

namespace model {

// An accessory: an EEPROM and a register file on one link. As it stands every register reads back what was written,
// which is all that the 61827 and the calibration accessory do.
class tAccessory {
 public:
  struct tWrite {
    u32 address;
    u8 value;

    friend bool operator==(const tWrite&, const tWrite&) = default;
  };

  tAccessory(const tSchedule& schedule, tImage image) : eeprom(schedule, std::move(image)), schedule_(schedule) {}
  virtual ~tAccessory() = default;

  // The link's side: the answer to the last byte of a frame so far, and a whole frame.
  u8 answer(const tImage& frame);
  void finish(const tImage& frame);

  tAccessoryEEPROM eeprom;
  std::array<u8, 256> registers{};
  std::vector<tWrite> writes;  // to the registers, in order

 protected:
  virtual u8 readRegister(u32 address) { return registers[address]; }
  virtual void registerWritten(u32) {}
  tTime now() const { return schedule_.now(); }

 private:
  const tSchedule& schedule_;
};

// An accessory that becomes ready a while after it is switched on, and is busy for a while after some writes.
class tPoweredAccessory : public tAccessory {
 public:
  using tAccessory::tAccessory;

  bool neverReady = false;
  bool stuckBusy = false;

 protected:
  u8 readRegister(u32 address) override;
  void registerWritten(u32 address) override;
  void becomeBusy();
  bool isBusy() const { return stuckBusy || now() < busyUntil_; }

 private:
  tTime readyAt_ = tTime::max();
  tTime busyUntil_{};
};

// Bit 4 of register 16 is busy after each write of that register.
class tHemlaAccessory final : public tPoweredAccessory {
 public:
  using tPoweredAccessory::tPoweredAccessory;

 private:
  u8 readRegister(u32 address) override;
  void registerWritten(u32 address) override;
};

// Bit n of register 40 is busy after a command to register 32 + n.
class tMorvikAccessory final : public tPoweredAccessory {
 public:
  using tPoweredAccessory::tPoweredAccessory;

 private:
  u8 readRegister(u32 address) override;
  void registerWritten(u32 address) override;

  u8 lastCommanded_ = 0;  // as a mask
};

}  // namespace model
