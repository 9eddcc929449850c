#pragma once

#include "primitives/sensors/fpga_sensor.h"
#include "regmaps/modules/pxie8535_by_id/temp_sensor_interface.h"

namespace nQelPellam100 {

/// The 8535's one sensor. Its alarm never interrupts, and shows only in the readings.
class tPXIe_8535TemperatureSensorPrimitive final : public tFPGATemperatureSensor {
 public:
  tPXIe_8535TemperatureSensorPrimitive(tPxie8535_TempSensorInterfaceRegMap& registers, tStatus2& status)
      : tFPGATemperatureSensor(1, {"tPXIe_8535TemperatureSensorPrimitive", 41}), registers_(registers) {
    discardFirstReadings(status);
  }

 private:
  u32 readState(u32 sensor, tStatus2& status) override { return registers_.readings[sensor].readDirect(status); }
  void writeCommand(u32 sensor, tCommand command, tStatus2& status) override {
    registers_.commands[sensor].writeDirect(command, status);
  }

  tPxie8535_TempSensorInterfaceRegMap& registers_;
};

}  // namespace nQelPellam100
