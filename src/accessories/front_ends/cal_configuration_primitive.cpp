/*
 * Maps a line number to one field of a register in the accessory's switch array and writes it.
 */
#include "accessories/front_ends/cal_configuration_primitive.h"

#include "frame/device_codes.h"

namespace nQelPellam100 {

namespace {

constexpr u32 kLinesPerRegister = 8;

}  // namespace

void tCalAccessoryConfigurationPrimitive::setLine(u8 line, u32 value, tStatus2& status) {
  if (line >= kLineCount) setTStatus2(status, kAccessoryLineOutOfRange, {"tCalAccessoryConfigurationPrimitive", 43});
  if (status.isFatal()) return;
  map_.switches.at(line / kLinesPerRegister, status).writeField(line % kLinesPerRegister + 1, value, status);
}

void tCalAccessoryConfigurationPrimitive::clearAllLines(tStatus2& status) {
  for (tRegister& lines : map_.switches) lines.writeRegister(0, status);
}

}  // namespace nQelPellam100
