#pragma once

#include "primitives/channels/resampling/analog_trigger_module.h"
#include "primitives/channels/resampling/channel_config.h"
#include "settings/records/morvik_channel_data.h"

namespace nQelPellam100 {

class tDspCoefficientPort;
class tMorvikAnalogConfigRegMap;
class tMorvikCalibrationRegMap;

/// Programs the front ends of a task's Morvik channels, and their calibration words.
class tMorvikAnalogConfigChanConfigModule final : public iChannelModule {
 public:
  tMorvikAnalogConfigChanConfigModule(tMorvikAnalogConfigRegMap& frontEnd, tMorvikCalibrationRegMap& calibration)
      : frontEnd_(frontEnd), calibration_(calibration) {}

  void setRecords(const tSequence<tMorvikChannelEntry>& records, tStatus2& status);

  /// kBadSelector for a channel that does not exist, before its record writes anything.
  void commit(tStatus2& status) override;

 private:
  void program(const tMorvikChannelEntry& record, tStatus2& status);

  tMorvikAnalogConfigRegMap& frontEnd_;
  tMorvikCalibrationRegMap& calibration_;
  tSequence<tMorvikChannelEntry> records_;
};

/// Loads the lowpass filter of single-point tasks. The module has just one, so only the first record counts.
class tMorvikHWTSPLowpassDigitalFilterChanConfigModule final : public iChannelModule {
 public:
  /// Each of the ports gets both tables. They are the driver's.
  tMorvikHWTSPLowpassDigitalFilterChanConfigModule(std::span<tDspCoefficientPort> ports, bool simulated)
      : ports_(ports), simulated_(simulated) {}

  void setRecords(const tSequence<tDualListRecord>& records, tStatus2& status);

  /// kBadCount when neither table has its size.
  void commit(tStatus2& status) override;

 private:
  const std::span<tDspCoefficientPort> ports_;
  tSequence<tDualListRecord> records_;
  const bool simulated_;
};

class tMorvikChannelConfigPrimitive final : public tResamplingVibrexChannelConfigPrimitive {
 public:
  tMorvikChannelConfigPrimitive(const tChannelConfigParts& parts, tMorvikAnalogConfigRegMap& frontEnd,
                                tMorvikCalibrationRegMap& calibration, std::span<tDspCoefficientPort> filterPorts,
                                tStatus2& status);

  void setChannelSettings(const tMorvikChannelConfigData& settings, tStatus2& status);

  /// Returns once the front ends have settled.
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void disarm(tStatus2& status) override;

 private:
  /// The settings can ask for the sample clock's interrupt even when nobody listens for counted events.
  bool wantsSampleInterrupt() const { return head().headWord3 != 0; }

  tMorvikAnalogConfigChanConfigModule analogConfig_;
  tResamplingVibrexAnalogTriggerModule trigger_;
  tMorvikHWTSPLowpassDigitalFilterChanConfigModule lowpass_;
};

}  // namespace nQelPellam100
