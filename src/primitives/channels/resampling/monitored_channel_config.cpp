/*
 * Pairs one enabling of the sensor's alarms with one disabling around the base's commit and
 * uncommit. A flag keeps repeated calls from unbalancing the sensor's count of users.
 */
#include "primitives/channels/resampling/monitored_channel_config.h"

#include "frame/rollback.h"
#include "primitives/sensors/resampling_sensor.h"

namespace nQelPellam100 {

void tMonitoredChannelConfigPrimitive::commit(tStatus2& status) {
  tResamplingVibrexChannelConfigPrimitive::commit(status);
  if (status.isFatal() || std::exchange(monitoring_, true)) return;
  sensor_.enableAlarms(status);
  // The flag is already set, so this uncommit also disables the alarms.
  if (status.isFatal()) runDiscarded([&](tStatus2& step) { uncommit(step); });
}

void tMonitoredChannelConfigPrimitive::uncommit(tStatus2& status) {
  // A fatal status leaves the flag set, so a later uncommit can still disable them.
  if (status.isNotFatal() && std::exchange(monitoring_, false)) sensor_.disableAlarms(status);
  tResamplingVibrexChannelConfigPrimitive::uncommit(status);
}

bool tMonitoredChannelConfigPrimitive::getChannelErrors(u32 identifier, u32& channels, tStatus2& status) {
  if (identifier != kOverTemperatureError || status.isFatal()) {
    return tResamplingVibrexChannelConfigPrimitive::getChannelErrors(identifier, channels, status);
  }
  channels = sensor_.takeAlarms(head().channelMask, status);
  return true;
}

}  // namespace nQelPellam100
