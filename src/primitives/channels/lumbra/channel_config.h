#pragma once

#include "primitives/channels/lumbra/analog_interface_module.h"
#include "primitives/channels/resampling/analog_trigger_module.h"
#include "primitives/channels/resampling/channel_config.h"

namespace nQelPellam100 {

/// The channels of the task on one of Lumbra's timing engines. The task reserves its DSP synchronizers by themselves.
class tLumbraChannelConfigPrimitive final : public tResamplingVibrexChannelConfigPrimitive {
 public:
  tLumbraChannelConfigPrimitive(const tChannelConfigParts& parts, tLumbraFrontEnd& frontEnd, tStatus2& status);

  void setChannelSettings(const tLumbraChannelConfigData& settings, tStatus2& status);

  tLumbraAnalogInterfaceChanConfigModule& getAnalogInterface() { return analogInterface_; }

 private:
  tLumbraAnalogInterfaceChanConfigModule analogInterface_;
  tResamplingVibrexAnalogTriggerModule trigger_;
};

}  // namespace nQelPellam100
