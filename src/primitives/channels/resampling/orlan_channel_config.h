#pragma once

#include "primitives/channels/resampling/analog_trigger_module.h"
#include "primitives/channels/resampling/monitored_channel_config.h"
#include "settings/records/orlan_channel_data.h"

namespace nQelPellam100 {

class tFifoAdaptersRegMap;
class tOrlanAnalogInterfaceRegMap;
class tOrlanCalibrationRegMap;
struct tDeviceCaps;

/// Programs the front ends of a task's Orlan channels, and their calibration words. The unit of a channel's range says
/// whether it measures voltage or charge.
class tOrlanAnalogInterfaceChanConfigModule final : public iChannelModule {
 public:
  tOrlanAnalogInterfaceChanConfigModule(tOrlanAnalogInterfaceRegMap& frontEnd, tOrlanCalibrationRegMap& calibration,
                                        const tDeviceCaps& caps)
      : frontEnd_(frontEnd), calibration_(calibration), caps_(caps) {}

  void setRecords(const tSequence<tOrlanChannelEntry>& records, tStatus2& status);

  /// kBadSelector, at the first record with a channel, range, excitation or switch that the module does not have.
  void commit(tStatus2& status) override;

 private:
  void program(const tOrlanChannelEntry& record, tStatus2& status);

  tOrlanAnalogInterfaceRegMap& frontEnd_;
  tOrlanCalibrationRegMap& calibration_;
  const tDeviceCaps& caps_;
  tSequence<tOrlanChannelEntry> records_;
};

class tOrlanChannelConfigPrimitive final : public tMonitoredChannelConfigPrimitive {
 public:
  tOrlanChannelConfigPrimitive(const tChannelConfigParts& parts, tOrlanAnalogInterfaceRegMap& frontEnd,
                               tOrlanCalibrationRegMap& calibration, tFifoAdaptersRegMap& fifoAdapters,
                               tResamplingVibrexTemperatureSensorPrimitive& sensor, const tDeviceCaps& caps,
                               tStatus2& status);

  void setChannelSettings(const tOrlanChannelConfigData& settings, tStatus2& status);

  /// Acknowledges and reports a fault that the front end has latched. True when the status is then free of errors.
  static bool checkAnalogInterface(tOrlanAnalogInterfaceRegMap& frontEnd, tStatus2& status);

 private:
  void flushFifoAdapter(tStatus2& status) override;

  tOrlanAnalogInterfaceChanConfigModule analogInterface_;
  tResamplingVibrexAnalogTriggerModule trigger_;
  tFifoAdaptersRegMap& fifoAdapters_;
};

}  // namespace nQelPellam100
