#pragma once

#include "primitives/channels/scanning/analog_trigger_module.h"
#include "primitives/channels/scanning/bridge_config_module.h"
#include "primitives/channels/scanning/channel_interface.h"
#include "primitives/channels/scanning/scan_list_module.h"
#include "primitives/teds/channel_interface_teds_helper.h"

namespace nQelPellam100 {

class tGorskModuleRegMaps;

/// Gorsk's channels: a scan list, each channel's bridge and calibration, an analog trigger, and the way to the sensors'
/// memories.
class tGorskChannelInterfacePrimitive final : public tChannelInterfacePrimitive {
 public:
  tGorskChannelInterfacePrimitive(tGorskModuleRegMaps& maps, tTriggers& triggers, const tDeviceCaps* caps,
                                  bool simulated, tStatus2& status);

  void setChannelSettings(const tGorskChannelInterfaceData& settings, tStatus2& status);

  /// kBadState for a calibration of a channel that the module does not have.
  void commit(tStatus2& status) override;

  void setFrontEnd(u32 channel, u8 valueA, u8 valueB, tStatus2& status) {
    bridges_.setFrontEnd(channel, valueA, valueB, status);
  }

  tBaseTEDSHelper& getTEDSHelper() { return teds_; }

 private:
  tGorskModuleRegMaps& maps_;
  tScanListChannelInterfaceModule scanList_;
  tBridgeConfigChannelInterfaceModule bridges_;
  tAnalogTriggerChannelInterfaceModule analogTrigger_;
  tSequence<tWordTriple> calibrations_;
  tChannelInterfaceTEDSHelper teds_;
};

}  // namespace nQelPellam100
