#pragma once

#include "storage/board/temperature_sensor.h"

namespace nQelPellam100 {

/// The sensors behind a module FPGA's temperature-sensor interface, which has one register for each. A value holds
/// the code, widened to 16 bits, and `kAlarmFlag`; reading a raised flag acknowledges it.
class tFPGATemperatureSensor : public iTemperatureSensorPrimitive {
 public:
  static constexpr u32 kAlarmFlag = 1 << 16;

  u32 readTemperatures(u32* values, u32 count, u32 sensorIndex, tStatus2& status) final;

 protected:
  /// Each is written alone.
  enum tCommand : u32 { kAcknowledgeAlarm = 1 << 0, kEnableAlarm = 1 << 1, kDisableAlarm = 1 << 2 };

  tFPGATemperatureSensor(u32 sensorCount, const tOrigin& badIndex) : sensorCount_(sensorCount), badIndex_(badIndex) {}

  /// For a subclass's constructor: reads every sensor once, which clears the flags of an earlier session.
  void discardFirstReadings(tStatus2& status);
  bool hasAlarm(u32 sensor, tStatus2& status);
  /// Answers whether the flag was raised.
  bool acknowledgeAlarm(u32 sensor, tStatus2& status);

  // Both reach the hardware every time.
  virtual u32 readState(u32 sensor, tStatus2& status) = 0;
  virtual void writeCommand(u32 sensor, tCommand command, tStatus2& status) = 0;

 private:
  const u32 sensorCount_;
  const tOrigin badIndex_;
};

}  // namespace nQelPellam100
