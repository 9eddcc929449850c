#pragma once

#include <qel/broker/object.h>

#include "frame/status.h"

namespace nQelPellam100 {

class tRegister;

/// An accessory with the two LED bits. Only bit 0 of a value counts; under an error a getter answers 0.
class iAccessoryPrimitive : public tImplements<iAccessoryPrimitive> {
 public:
  virtual void setLedBit1(u8 value, tStatus2& status) = 0;
  virtual u8 getLedBit1(tStatus2& status) = 0;
  virtual void setLedBit0(u8 value, tStatus2& status) = 0;
  virtual u8 getLedBit0(tStatus2& status) = 0;
};

/// The LEDs, which every family has in the same register. The getters ask the accessory.
class tAccessoryLEDPrimitive : public iAccessoryPrimitive {
 public:
  void setLedBit1(u8 value, tStatus2& status) override { setBit(1, value, status); }
  u8 getLedBit1(tStatus2& status) override { return getBit(1, status); }
  void setLedBit0(u8 value, tStatus2& status) override { setBit(0, value, status); }
  u8 getLedBit0(tStatus2& status) override { return getBit(0, status); }

 protected:
  explicit tAccessoryLEDPrimitive(tRegister& leds) : leds_(leds) {}
  void clearLeds(tStatus2& status);

 private:
  void setBit(u32 bit, u8 value, tStatus2& status);
  u8 getBit(u32 bit, tStatus2& status);

  tRegister& leds_;
};

}  // namespace nQelPellam100
