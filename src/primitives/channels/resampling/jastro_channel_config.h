/*
 * Joins the front-end programming of Jastro channels with the DSP synchronizers and the analog
 * trigger, on a base that adds the over-temperature alarm. Settings are handed over first, commit
 * writes the entries to the front end, and arm makes sure that it has finished with them.
 */
#pragma once

#include "primitives/channels/resampling/analog_trigger_module.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"
#include "primitives/channels/resampling/monitored_channel_config.h"
#include "settings/records/resampling_input_data.h"

namespace nQelPellam100 {

class tJastroAiCalibrationRegMap;
class tJastroChannelAndCalConfigRegMap;
struct tDeviceCaps;

/// Programs the front ends of a task's Jastro channels, and their calibration words.
class tJastroAnalogInterfaceChanConfigModule final : public iChannelModule {
 public:
  // Keeps references, so the register maps and the caps must outlive the module. The caps supply
  // the ranges in which each entry's range is looked up.
  tJastroAnalogInterfaceChanConfigModule(tJastroChannelAndCalConfigRegMap& frontEnd,
                                         tJastroAiCalibrationRegMap& calibration, const tDeviceCaps& caps)
      : frontEnd_(frontEnd), calibration_(calibration), caps_(caps) {}

  // A status that is already fatal leaves the previous entries in place.
  void setRecords(const tSequence<tJastroChannelEntry>& records, tStatus2& status);

  void commit(tStatus2& status) override;
  // Covers the request of the last entry, which commit raises without waiting for its end.
  void arm(tStatus2& status) override { waitForFrontEnd(status); }

 private:
  // kBadState for a range that the caps lack, kBadSelector for a `switchS` other than 0 or 1.
  void program(const tJastroChannelEntry& record, tStatus2& status);
  void waitForFrontEnd(tStatus2& status);

  tJastroChannelAndCalConfigRegMap& frontEnd_;
  tJastroAiCalibrationRegMap& calibration_;
  const tDeviceCaps& caps_;
  tSequence<tJastroChannelEntry> records_;
};

class tJastroChannelConfigPrimitive final : public tMonitoredChannelConfigPrimitive {
 public:
  tJastroChannelConfigPrimitive(const tChannelConfigParts& parts, tJastroChannelAndCalConfigRegMap& frontEnd,
                                tJastroAiCalibrationRegMap& calibration, tDspSynchronizers synchronizers,
                                tResamplingVibrexTemperatureSensorPrimitive& sensor, const tDeviceCaps& caps,
                                tStatus2& status);

  void setChannelSettings(const tJastroChannelConfigData& settings, tStatus2& status);

 private:
  tJastroAnalogInterfaceChanConfigModule analogInterface_;
  tResamplingVibrexDspSynchronizerModule synchronizers_;
  tResamplingVibrexAnalogTriggerModule trigger_;
};

}  // namespace nQelPellam100
