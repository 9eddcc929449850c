/*
 * Writes and reads single bits of the LED register, each as a range one bit wide.
 */
#include "accessories/front_ends/led_primitive.h"

#include "accessories/link/accessory_link.h"
#include "registers/register.h"

namespace nQelPellam100 {

// Left to the derived class, since the base is constructed before the accessory is powered on.
void tAccessoryLEDPrimitive::clearLeds(tStatus2& status) {
  setBit(0, 0, status);
  setBit(1, 0, status);
}

void tAccessoryLEDPrimitive::setBit(u32 bit, u8 value, tStatus2& status) {
  leds_.writeBits(tBits(bit, bit), value, status);
}

u8 tAccessoryLEDPrimitive::getBit(u32 bit, tStatus2& status) {
  return tryRefresh(leds_, status) ? static_cast<u8>(leds_.getBits(tBits(bit, bit))) : 0;
}

}  // namespace nQelPellam100
