#pragma once

#include "primitives/channels/dynamic_signal/pure_tone_module.h"
#include "primitives/channels/dynamic_signal/pure_tone_task.h"
#include "primitives/channels/resampling/channel_config.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"

namespace nQelPellam100 {

class tFifoAdaptersRegMap;
class tResamplingVibrexTemperatureSensorPrimitive;

/// Programs the front ends of a task's 8676 outputs, and switches each output to its stream.
class tPXIe_8676AOAnalogInterfaceChanConfigModule final : public iChannelModule {
 public:
  tPXIe_8676AOAnalogInterfaceChanConfigModule(iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd,
                                              tFifoAdaptersRegMap& fifoAdapters)
      : frontEnd_(frontEnd), fifoAdapters_(fifoAdapters) {}

  void setRecords(const tSequence<tPXIe_8676AOChannelEntry>& records, tStatus2& status);
  void commit(tStatus2& status) override;

 private:
  void program(const tPXIe_8676AOChannelEntry& record, tStatus2& status);

  iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd_;
  tFifoAdaptersRegMap& fifoAdapters_;
  tSequence<tPXIe_8676AOChannelEntry> records_;
};

/// What the 8676's output primitive is built from beside its `tChannelConfigParts`. All of it outlives the primitive.
struct tOutputChannelParts {
  iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd;
  tPureToneGenerators generators;
  tPuretoneTaskManagerRegMap& pureToneTaskManager;
  tFifoAdaptersRegMap& fifoAdapters;
  tDspSynchronizers synchronizers;
  tResamplingVibrexTemperatureSensorPrimitive& sensor;
  /// Entry i is an identifier that names channel-error register i alone.
  std::span<const u32> errorAliases;
  u32 outputChannel;
};

/// The outputs of one timing engine of the 8676. They play a stream, as in the other resampling families, unless the
/// settings have a pure-tone record: then the generators drive them, under a task manager of their own.
class tPXIe_8676AOChannelConfigPrimitive final : public tResamplingVibrexChannelConfigPrimitive {
 public:
  tPXIe_8676AOChannelConfigPrimitive(const tChannelConfigParts& parts, const tOutputChannelParts& output,
                                     tStatus2& status);

  void setChannelSettings(const tPXIe_8676AOChannelConfigData& settings, tStatus2& status);

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;
  void signalEvents(tStatus2& status) override;
  void resetTask(tStatus2& status) override;
  bool getChannelErrors(u32 identifier, u32& channels, tStatus2& status) override;

  /// Both primitives are registered at the status word of the first output engine. That of the second follows, and
  /// then those of the two generators.
  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 private:
  using tStreaming = tResamplingVibrexChannelConfigPrimitive;

  std::atomic<bool> pureToneMode_ = false;
  const u32 outputChannel_;
  tModuleList pureToneModules_;
  tPXIe_8676AOAnalogInterfaceChanConfigModule analogInterface_;
  tResamplingVibrexDspSynchronizerModule synchronizers_;
  tPXIe_8676AOPuretoneChanConfigModule pureTones_;
  tResamplingVibrexTemperatureSensorPrimitive& sensor_;
  const std::span<const u32> errorAliases_;
  tPureToneTask pureToneTask_;
};

}  // namespace nQelPellam100
