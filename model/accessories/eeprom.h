#pragma once

#include "model/core/schedule.h"
#include "model/serial/store_image.h"

namespace model {

// An accessory's serial EEPROM, as it leaves the factory: protected. It sees every frame on the link, and during a
// write cycle answers nothing but a status read.
class tAccessoryEEPROM {
 public:
  static constexpr u32 kSize = 2048;
  static constexpr u8 kProtectionBits = 0x0C;

  tAccessoryEEPROM(const tSchedule& schedule, tImage image);

  // What it sends while the last byte of `frame` comes in.
  u8 answer(const tImage& frame) const;
  // Writes take effect when their frame ends.
  void finish(const tImage& frame);

  tImage bytes;  // always kSize of them
  u8 protection = kProtectionBits;
  tTime writeCycle = 3ms;
  bool stuckProtection = false;
  // So many read frames to come arrive with every byte inverted, as over a noisy link.
  u32 noisyReads = 0;

 private:
  bool isBusy() const { return schedule_.now() < busyUntil_; }

  const tSchedule& schedule_;
  tTime busyUntil_{};
  bool writeEnabled_ = false;
};

// A command byte and a 16-bit address come before the data of an addressed frame.
constexpr u32 kAddressedHeaderSize = 3;
inline u32 addressOf(const tImage& frame) { return frame[1] << 8 | frame[2]; }

}  // namespace model
