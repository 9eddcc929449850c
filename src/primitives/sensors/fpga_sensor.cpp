#include "primitives/sensors/fpga_sensor.h"

namespace nQelPellam100 {
namespace {

constexpr u32 kCodeBits = 10;
constexpr u32 kAlarmRaised = 1 << 10;

}  // namespace

u32 tFPGATemperatureSensor::readTemperatures(u32* values, u32 count, u32 sensorIndex, tStatus2& status) {
  if (sensorIndex >= sensorCount_) setTStatus2(status, kBadSelector, badIndex_);
  if (status.isFatal()) return 0;
  for (u32 i = 0; i < count; ++i) {
    const auto code = static_cast<u16>(signExtend(readState(sensorIndex, status), kCodeBits));
    const bool alarm = acknowledgeAlarm(sensorIndex, status);
    if (status.isFatal()) return 0;
    values[i] = code | (alarm ? kAlarmFlag : 0);
  }
  return count;
}

void tFPGATemperatureSensor::discardFirstReadings(tStatus2& status) {
  u32 discarded = 0;
  for (u32 sensor = 0; sensor < sensorCount_; ++sensor) readTemperatures(&discarded, 1, sensor, status);
}

bool tFPGATemperatureSensor::hasAlarm(u32 sensor, tStatus2& status) {
  return status.isNotFatal() && (readState(sensor, status) & kAlarmRaised) != 0 && status.isNotFatal();
}

bool tFPGATemperatureSensor::acknowledgeAlarm(u32 sensor, tStatus2& status) {
  if (!hasAlarm(sensor, status)) return false;
  writeCommand(sensor, kAcknowledgeAlarm, status);
  return true;
}

}  // namespace nQelPellam100
