#pragma once

#include <array>

#include "accessories/front_ends/led_primitive.h"
#include "frame/sync.h"
#include "frame/timer.h"
#include "regmaps/modules/accessories/nessel_reg_map.h"
#include "settings/records/accessory_data.h"

namespace nQelPellam100 {

/// The Morvik module's eight-channel accessory, which several tasks share. A request changes a channel's two registers,
/// tells the accessory what changed and waits until it is idle again. A channel above 7 is kBadState.
class tMorvikAccessoryPrimitive final : public tAccessoryLEDPrimitive {
 public:
  static constexpr u32 kChannelCount = 8;

  /// Powers the accessory on, clears every channel and lets it settle.
  tMorvikAccessoryPrimitive(tNesselNesselRegMap& map, tStatus2& status);

  void configureChannel(const tMorvikChannelSettings& settings, tStatus2& status);
  void releaseChannel(const tMorvikChannelSettings& settings, tStatus2& status);
  void setChannelFlag0(u8 value, u32 channel, tStatus2& status);
  void setChannelFlag1(u8 value, u32 channel, tStatus2& status);
  void setChannelBit7(u32 channel, tStatus2& status);
  /// Takes back the three requests above, for every channel.
  void resetChannels(tStatus2& status);
  /// Sleeps until the last `configureChannel` has settled.
  void waitSettled(tStatus2& status);

 private:
  /// Checks the channel and runs `change` under the lock; then has the accessory apply the mask that it answered.
  void request(u32 channel, tStatus2& status, auto change);
  u32 writeConfiguration(const tMorvikChannelSettings& settings, tStatus2& status);
  /// Answers the mask for the command.
  u32 writeState(u32 channel, u32 bits, bool on, tStatus2& status);
  void apply(u32 channel, u32 changes, tStatus2& status);

  tNesselNesselRegMap& map_;
  tMutex lock_;
  u32 activeChannels_ = 0;
  std::array<u8, kChannelCount> unapplied_{};  // changes whose command was lost with the link
  tPreciseTimer settleTimer_;
};

}  // namespace nQelPellam100
