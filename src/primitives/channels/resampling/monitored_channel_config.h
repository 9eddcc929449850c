#pragma once

#include "primitives/channels/resampling/channel_config.h"

namespace nQelPellam100 {

class tResamplingVibrexTemperatureSensorPrimitive;

/// The kind of channel error that is the module's over-temperature alarm. It has no channel-error register.
inline constexpr u32 kOverTemperatureError = 0x3081;

/// A channel primitive that keeps the module's over-temperature alarm on while it is committed.
class tMonitoredChannelConfigPrimitive : public tResamplingVibrexChannelConfigPrimitive {
 public:
  void commit(tStatus2& status) override;
  void uncommit(tStatus2& status) override;
  bool getChannelErrors(u32 identifier, u32& channels, tStatus2& status) override;

 protected:
  tMonitoredChannelConfigPrimitive(const tChannelConfigParts& parts,
                                   tResamplingVibrexTemperatureSensorPrimitive& sensor, tStatus2& status)
      : tResamplingVibrexChannelConfigPrimitive(parts, status), sensor_(sensor) {}

 private:
  tResamplingVibrexTemperatureSensorPrimitive& sensor_;
  bool monitoring_ = false;  // the sensor counts this primitive as a user
};

}  // namespace nQelPellam100
