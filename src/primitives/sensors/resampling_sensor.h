#pragma once

#include <atomic>

#include "frame/sync.h"
#include "primitives/primitive.h"
#include "primitives/sensors/fpga_sensor.h"

namespace nQelPellam100 {

class iPXIe8676_TempSensorInterfaceRegMap;

/// A resampling module's two sensors, with an over-temperature alarm that is latched for every channel.
class tResamplingVibrexTemperatureSensorPrimitive : public tFPGATemperatureSensor, public iHardwarePrimitive {
 public:
  /// The interface must outlive the sensor. `interruptBit` is a bit number in the module-wide status word.
  tResamplingVibrexTemperatureSensorPrimitive(iPXIe8676_TempSensorInterfaceRegMap& sensors, u32 interruptBit,
                                              tStatus2& status);
  ~tResamplingVibrexTemperatureSensorPrimitive() override;

  /// The alarm is on from the first user's `enableAlarms` to the last one's `disableAlarms`. A user is counted even
  /// under an error, when nothing is enabled.
  void enableAlarms(tStatus2& status);
  void disableAlarms(tStatus2& status);

  /// Those channels of the mask that have not yet been told of an alarm. They are told again while it lasts.
  u32 takeAlarms(u32 channelMask, tStatus2& status);

  void acknowledgeAlarms(tStatus2& status);
  bool anyAlarm(tStatus2& status);

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 protected:
  tResamplingVibrexTemperatureSensorPrimitive(iPXIe8676_TempSensorInterfaceRegMap& sensors, u32 interruptBit,
                                              const tOrigin& badIndex, tStatus2& status);

 private:
  u32 readState(u32 sensor, tStatus2& status) final;
  void writeCommand(u32 sensor, tCommand command, tStatus2& status) final;
  void commandAll(tCommand command, tStatus2& status);
  void switchAlarmsOff(tStatus2& status);

  iPXIe8676_TempSensorInterfaceRegMap& sensors_;
  const u32 interruptBit_;
  tMutex lock_;
  u32 userCount_ = 0;
  std::atomic<u32> alarmChannels_ = 0;
};

/// The 8676's, whose alarm is always bit 0.
class tPXIe_8676TemperatureSensorPrimitive final : public tResamplingVibrexTemperatureSensorPrimitive {
 public:
  tPXIe_8676TemperatureSensorPrimitive(iPXIe8676_TempSensorInterfaceRegMap& sensors, tStatus2& status)
      : tResamplingVibrexTemperatureSensorPrimitive(sensors, 0, {"tPXIe_8676TemperatureSensorPrimitive", 55}, status) {}
};

}  // namespace nQelPellam100
