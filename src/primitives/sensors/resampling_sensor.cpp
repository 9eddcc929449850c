#include "primitives/sensors/resampling_sensor.h"

#include "frame/rollback.h"
#include "regmaps/modules/interfaces/temp_sensor_interface.h"

namespace nQelPellam100 {
namespace {

using tSensor = tResamplingVibrexTemperatureSensorPrimitive;

constexpr u32 kSensorCount = 2;
constexpr u32 kAllChannels = 0xFFFFFFFF;

}  // namespace

tSensor::tResamplingVibrexTemperatureSensorPrimitive(iPXIe8676_TempSensorInterfaceRegMap& sensors, u32 interruptBit,
                                                     tStatus2& status)
    : tSensor(sensors, interruptBit, {"tResamplingVibrexTemperatureSensorPrimitive", 63}, status) {}

tSensor::tResamplingVibrexTemperatureSensorPrimitive(iPXIe8676_TempSensorInterfaceRegMap& sensors, u32 interruptBit,
                                                     const tOrigin& badIndex, tStatus2& status)
    : tFPGATemperatureSensor(kSensorCount, badIndex), sensors_(sensors), interruptBit_(interruptBit), lock_(status) {
  discardFirstReadings(status);
}

tResamplingVibrexTemperatureSensorPrimitive::~tResamplingVibrexTemperatureSensorPrimitive() {
  if (userCount_ != 0) runDiscarded([&](tStatus2& step) { switchAlarmsOff(step); });
}

void tSensor::enableAlarms(tStatus2& status) {
  const tLockGuard guard(lock_);
  if (userCount_++ != 0 || status.isFatal()) return;
  acknowledgeAlarms(status);
  commandAll(kEnableAlarm, status);
  alarmChannels_ = anyAlarm(status) ? kAllChannels : 0;
}

void tSensor::disableAlarms(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard && --userCount_ == 0) switchAlarmsOff(status);
}

void tSensor::switchAlarmsOff(tStatus2& status) {
  commandAll(kDisableAlarm, status);
  acknowledgeAlarms(status);
}

u32 tSensor::takeAlarms(u32 channelMask, tStatus2& status) {
  if (status.isFatal()) return 0;
  // Taken in one step, so that an interrupt from here on is kept for the next call.
  const u32 taken = alarmChannels_.fetch_and(~channelMask) & channelMask;
  acknowledgeAlarms(status);
  if (anyAlarm(status)) alarmChannels_ = kAllChannels;
  return taken;
}

void tSensor::acknowledgeAlarms(tStatus2& status) {
  for (u32 sensor = 0; sensor < kSensorCount; ++sensor) acknowledgeAlarm(sensor, status);
}

bool tSensor::anyAlarm(tStatus2& status) {
  for (u32 sensor = 0; sensor < kSensorCount; ++sensor) {
    if (hasAlarm(sensor, status)) return true;
  }
  return false;
}

u32 tSensor::handleInterrupt(const u16* statusWords, tStatus2& status) {
  if (status.isFatal() || (*statusWords >> interruptBit_ & 1) == 0) return 0;
  alarmChannels_ = kAllChannels;
  acknowledgeAlarms(status);
  return 1;
}

u32 tSensor::readState(u32 sensor, tStatus2& status) { return sensors_.state[sensor].readValue(status); }

void tSensor::writeCommand(u32 sensor, tCommand command, tStatus2& status) {
  sensors_.command[sensor].writeValue(command, status);
}

void tSensor::commandAll(tCommand command, tStatus2& status) {
  for (u32 sensor = 0; sensor < kSensorCount; ++sensor) writeCommand(sensor, command, status);
}

}  // namespace nQelPellam100
