#pragma once

#include "primitives/channels/resampling/analog_trigger_module.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"
#include "primitives/channels/resampling/monitored_channel_config.h"
#include "settings/records/resampling_input_data.h"

namespace nQelPellam100 {

class iPXIe8676_PXIe8676AnalogInterfaceRegMap;
struct tDeviceCaps;

/// Programs the front ends of a task's 8676 inputs, and their calibration words.
class tPXIe_8676AIAnalogInterfaceChanConfigModule final : public iChannelModule {
 public:
  tPXIe_8676AIAnalogInterfaceChanConfigModule(iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd,
                                              const tDeviceCaps& caps)
      : frontEnd_(frontEnd), caps_(caps) {}

  void setRecords(const tSequence<tPXIe_8676AIChannelEntry>& records, tStatus2& status);

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override { waitForFrontEnd(status); }

 private:
  void program(const tPXIe_8676AIChannelEntry& record, tStatus2& status);
  void programSelector(const tPXIe_8676AIChannelEntry& record, tStatus2& status);
  void waitForFrontEnd(tStatus2& status);

  iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd_;
  const tDeviceCaps& caps_;
  tSequence<tPXIe_8676AIChannelEntry> records_;
};

/// The inputs of one timing engine of the 8676, and of the modules that share its FPGA.
class tPXIe_8676AIChannelConfigPrimitive final : public tMonitoredChannelConfigPrimitive {
 public:
  /// `errorAliases` gives each channel-error register an identifier of its own; the list must outlive the primitive.
  tPXIe_8676AIChannelConfigPrimitive(const tChannelConfigParts& parts,
                                     iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd, tDspSynchronizers synchronizers,
                                     tResamplingVibrexTemperatureSensorPrimitive& sensor, const tDeviceCaps& caps,
                                     std::span<const u32> errorAliases, tStatus2& status);

  void setChannelSettings(const tPXIe_8676AIChannelConfigData& settings, tStatus2& status);

  bool getChannelErrors(u32 identifier, u32& channels, tStatus2& status) override;

 private:
  tPXIe_8676AIAnalogInterfaceChanConfigModule analogInterface_;
  tResamplingVibrexDspSynchronizerModule synchronizers_;
  tResamplingVibrexAnalogTriggerModule trigger_;
  const std::span<const u32> errorAliases_;
};

}  // namespace nQelPellam100
