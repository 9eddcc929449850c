/*
 * Declares a channel module that keeps its own list of records between setRecords and commit, and
 * the output primitive that holds this module beside a DSP synchronizer module. Settings enter
 * through the primitive's setChannelSettings, while register access goes through the two maps
 * given at construction.
 */
#pragma once

#include "primitives/channels/resampling/channel_config.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"
#include "settings/records/output_channel_data.h"

namespace nQelPellam100 {

class tFalunAnalogInterfaceRegMap;
class tFifoAdaptersRegMap;

/// Programs the front ends of a task's Falun outputs, and their calibration words.
class tFalunAnalogInterfaceChanConfigModule final : public iChannelModule {
 public:
  tFalunAnalogInterfaceChanConfigModule(tFalunAnalogInterfaceRegMap& frontEnd, tFifoAdaptersRegMap& fifoAdapters)
      : frontEnd_(frontEnd), fifoAdapters_(fifoAdapters) {}

  void setRecords(const tSequence<tFalunChannelEntry>& records, tStatus2& status);
  void commit(tStatus2& status) override;

 private:
  void program(const tFalunChannelEntry& record, tStatus2& status);

  // Both maps are borrowed, so whoever builds the module must keep them alive for as long as it
  // exists.
  tFalunAnalogInterfaceRegMap& frontEnd_;
  tFifoAdaptersRegMap& fifoAdapters_;
  // Kept by value, so that commit has a list of its own to work from.
  tSequence<tFalunChannelEntry> records_;
};

class tFalunChannelConfigPrimitive final : public tResamplingVibrexChannelConfigPrimitive {
 public:
  tFalunChannelConfigPrimitive(const tChannelConfigParts& parts, tFalunAnalogInterfaceRegMap& frontEnd,
                               tFifoAdaptersRegMap& fifoAdapters, tDspSynchronizers synchronizers, tStatus2& status);

  void setChannelSettings(const tFalunChannelConfigData& settings, tStatus2& status);

 private:
  tFalunAnalogInterfaceChanConfigModule analogInterface_;
  tResamplingVibrexDspSynchronizerModule synchronizers_;
};

}  // namespace nQelPellam100
