#pragma once

#include "storage/board/temperature_sensor.h"

namespace nQelPellam100 {

class tConfigPortHelper;

/// A TMP101 on an I2C port of the bridge, which it holds for its whole life. A reading is its signed 12-bit result.
class tTMP101TemperatureSensor final : public iTemperatureSensorPrimitive {
 public:
  /// A simulated sensor needs no helper, and reads 0.
  tTMP101TemperatureSensor(tConfigPortHelper* ports, u8 port, bool simulated, tStatus2& status);
  tTMP101TemperatureSensor(const tTMP101TemperatureSensor&) = delete;
  tTMP101TemperatureSensor& operator=(const tTMP101TemperatureSensor&) = delete;
  ~tTMP101TemperatureSensor() override;

  /// There is only one sensor, so the index is ignored.
  u32 readTemperatures(u32* values, u32 count, u32 sensorIndex, tStatus2& status) override;

 private:
  tConfigPortHelper* ports_ = nullptr;  // null unless the port is claimed
  const u8 port_;
  const bool simulated_;
};

}  // namespace nQelPellam100
