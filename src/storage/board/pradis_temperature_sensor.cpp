/*
 * Reads raw temperature codes through a command register and a state register. Each command is
 * followed by a wait until the busy flag clears, since the result belongs to the command only
 * then. The constructor sets the resolution before a reading can be asked for.
 */
#include "storage/board/pradis_temperature_sensor.h"

#include "frame/polling.h"
#include "regmaps/modules/pradis/temperature_sensor.h"

namespace nQelPellam100 {
namespace {

// The sensor's registers.
constexpr u32 kTemperature = 0;
constexpr u32 kConfiguration = 1;

constexpr u32 kFullResolution = 0x60;
constexpr u32 kCodeBits = 12;

}  // namespace

tPradisTemperatureSensorPrimitive::tPradisTemperatureSensorPrimitive(tPradisTemperatureSensorRegs& registers,
                                                                     tStatus2& status)
    : registers_(registers) {
  registers_.command.setPointer(kConfiguration, status).setStore(1, status).writeData(kFullResolution, status);
  waitUntilIdle(status);
}

u32 tPradisTemperatureSensorPrimitive::readTemperatures(u32* values, u32 count, u32 sensorIndex, tStatus2& status) {
  // The error also keeps the loop from running, so a wrong index stores nothing and answers 0.
  if (sensorIndex != 0) setTStatus2(status, kBadSelector, {"tPradisTemperatureSensorPrimitive", 47});
  u32 stored = 0;
  while (stored < count && status.isNotFatal()) {
    registers_.command.setPointer(kTemperature, status).writeStore(0, status, true);
    waitUntilIdle(status);
    // Code 0xE70 has its 12-bit sign set and is stored as 0xFFFFFE70, which is -400.
    values[stored++] = signExtend(registers_.state.getResult(), kCodeBits);
  }
  return stored;
}

void tPradisTemperatureSensorPrimitive::waitUntilIdle(tStatus2& status) {
  pollUntil({.limit = 1_s}, status, [&] { return registers_.state.readBusy(status) == 0; });
}

}  // namespace nQelPellam100
