#pragma once

#include "primitives/channels/scanning/channel_interface.h"
#include "primitives/channels/scanning/scan_list_module.h"

namespace nQelPellam100 {

class tAI;
class tCorvoModuleRegMaps;

/// Corvo's channels: a scan list, and each channel's resistance configuration and calibration.
class tCorvoChannelInterfacePrimitive final : public tChannelInterfacePrimitive {
 public:
  tCorvoChannelInterfacePrimitive(tCorvoModuleRegMaps& maps, tAI& analogInput, const tDeviceCaps* caps, bool simulated,
                                  tStatus2& status);

  void setChannelSettings(const tCorvoChannelInterfaceData& settings, tStatus2& status);

  /// kBadOffset for a resistance configuration or a calibration of a channel that the module does not have.
  void commit(tStatus2& status) override;

 private:
  tCorvoModuleRegMaps& maps_;
  tAI& analogInput_;
  tScanListChannelInterfaceModule scanList_;
  u32 analogInputValue_ = 0;
  u32 timingModeCode_ = 9;
  tSequence<i32> resistanceConfigurations_;
  tSequence<tWordTriple> calibrations_;
};

}  // namespace nQelPellam100
