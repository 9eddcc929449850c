#pragma once

#include "primitives/channels/kelvor/analog_interface_module.h"
#include "primitives/channels/kelvor/lane_table_module.h"
#include "primitives/channels/kelvor/pulse_module.h"
#include "primitives/channels/resampling/analog_trigger_module.h"
#include "primitives/channels/resampling/channel_config.h"

namespace nQelPellam100 {

class tKelvorModuleRegMaps;
struct tDeviceCaps;

/// What the channel primitives of one Kelvor module have in common.
struct tKelvorSharedChannelParts {
  tKelvorSharedChannelParts(tKelvorModuleRegMaps& maps, tStatus2& status);

  tKelvorModuleRegMaps& maps;
  /// For the configuration, calibration and lane blocks, and for `lanes`.
  tMutex lock;
  tKelvorLanes lanes;
  tKelvorAdcBankPulseModule pulse;
};

/// The channels of one Kelvor engine. Its modules are in a list of its own, not the base's, because they are committed
/// under the device's channel lock and the task manager's commands are not.
class tKelvorChannelConfigPrimitive final : public tResamplingVibrexChannelConfigPrimitive {
 public:
  tKelvorChannelConfigPrimitive(const tChannelConfigParts& parts, tKelvorSharedChannelParts& shared,
                                const tDeviceCaps& caps, tStatus2& status);

  void setChannelSettings(const tKelvorChannelConfigData& settings, tStatus2& status);

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  /// Takes all of the module's channels through one commit. For the open, so it polls instead of awaiting an interrupt.
  void resetChannelPipeline(tStatus2& status);

  // What the last commit changed.
  u32 getChangedChannels() const { return analogInterface_.getChangedChannels(); }
  u32 getChangedLanes() const { return laneTable_.getChangedLanes(); }

 private:
  void commitModules(tStatus2& status);

  tKelvorSharedChannelParts& shared_;
  const u32 channelCount_;
  tKelvorAnalogInterfaceChanConfigModule analogInterface_;
  tKelvorLaneTableModule laneTable_;
  tResamplingVibrexAnalogTriggerModule trigger_;
  tModuleList ownModules_;
  bool wantsPulse_ = false;
  tKelvorPulseUse pulseUse_;
};

}  // namespace nQelPellam100
