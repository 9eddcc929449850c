#pragma once

#include "storage/board/temperature_sensor.h"

namespace nQelPellam100 {

class tPradisTemperatureSensorRegs;

/// The one sensor of a Pradis module, which its FPGA reads whenever the command register is written.
class tPradisTemperatureSensorPrimitive final : public iTemperatureSensorPrimitive {
 public:
  /// Sets the sensor to its full resolution, and waits for that.
  tPradisTemperatureSensorPrimitive(tPradisTemperatureSensorRegs& registers, tStatus2& status);

  /// The codes have 12 bits.
  u32 readTemperatures(u32* values, u32 count, u32 sensorIndex, tStatus2& status) override;

 private:
  void waitUntilIdle(tStatus2& status);

  tPradisTemperatureSensorRegs& registers_;
};

}  // namespace nQelPellam100
