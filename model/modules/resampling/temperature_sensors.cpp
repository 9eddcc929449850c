/*
 * Reports three temperature codes, each with a latched alarm flag, and merges the alarms into one
 * interrupt. Heat sets a flag; register commands acknowledge it and switch its sensor's alarm on
 * or off. Both paths end by working out the interrupt again from all the sensors.
 */
#include "model/modules/resampling/temperature_sensors.h"

#include <algorithm>

namespace model {
namespace {

constexpr u32 kAcknowledge = bit(0);
constexpr u32 kEnable = bit(1);
constexpr u32 kDisable = bit(2);
constexpr u32 kAlarm = bit(10);

}  // namespace

tTemperatureSensors::tTemperatureSensors(tBoard& board, u32 base, tEndpoint& endpoint, u32 interruptBit)
    : tDevice(board, base), interrupts(endpoint, 0), interrupt_(bit(interruptBit)) {
  interrupts.enable(interrupt_);
  for (u32 n = 0; n < kCount; ++n) {
    // A flagged sensor with code 100 reads as 0x464.
    onRead<u32>(4 * n, [this, n] { return (codes[n] & (kAlarm - 1)) | (sensors_[n].flag ? kAlarm : 0); });
    onWrite<u32>(4 * n, [this, n](u32 value) { command(sensors_[n], value); });
  }
}

void tTemperatureSensors::setTooHot(u32 sensor, bool tooHot) {
  sensors_.at(sensor).tooHot = tooHot;
  sensors_[sensor].flag |= tooHot;
  updateInterrupt();
}

void tTemperatureSensors::command(tSensor& sensor, u32 value) {
  if (value & kAcknowledge) sensor.flag = sensor.tooHot;
  if (value & kEnable) sensor.enabled = true;
  if (value & kDisable) sensor.enabled = false;
  updateInterrupt();
}

void tTemperatureSensors::updateInterrupt() {
  // The interrupt is withdrawn only when no sensor is both flagged and enabled, and the pending
  // check below keeps a second alarm from raising it again.
  if (std::ranges::none_of(sensors_, [](const tSensor& sensor) { return sensor.flag && sensor.enabled; })) {
    interrupts.acknowledge(interrupt_);
  } else if (interrupts.pending() == 0) {
    interrupts.raise(interrupt_);
  }
}

}  // namespace model
