/*
 * Fills the settings for channels, fault detection and a raw internal stream, and adds the
 * supervisor for each to a task. The channel settings are built apart from their supervisor, so
 * they can be changed first; the other two are built and added in one call.
 */
#include "host/lumbra_task.h"

#include "settings/task_settings.h"

namespace host {

tLumbraChannelConfigSettings lumbraChannels(tPluggedModule& module, const std::vector<u32>& channels, u32 synchronizer,
                                            bool singlePoint) {
  tLumbraChannelConfigSettings settings;
  fillHeadAndTail(settings.data.head, settings.data.tail, channels);
  settings.data.channelRecords.append(synchronizerRecord(synchronizer, channels));
  // The identifier's number repeats the index of the record above, so synchronizer 1 is named 1 in
  // both places.
  settings.synchronizerIdentifiers.append(
      module.identifier(singlePoint ? "ResamplingVibrexDspHWTSP" : "ResamplingVibrexDspBuffered", synchronizer));
  // The cast loses nothing for a valid channel, as the mask made by fillHeadAndTail already limits
  // channel numbers to 0 to 31.
  for (const u32 channel : channels) settings.data.entries.append({.channel = static_cast<u8>(channel)});
  settings.common.identifier = module.identifier("ChannelInterface");
  return settings;
}

iPrimitiveSupervisor* addLumbraChannels(tTask& task, const tLumbraChannelConfigSettings& settings, tStatus2& status) {
  // The first two literals join into a single class name, with no space after the comma.
  return addSupervisor(task,
                       "tResamplingVibrexChannelInterfaceSupervisor<nQelPellam100::tLumbraChannelConfigPrimitive,"
                       "nQelVarnel100::tLumbraChannelConfigSettings>",
                       "tLumbraChannelConfigSettings", settings, status);
}

iPrimitiveSupervisor* addLumbraFaultDetection(tPluggedModule& module, tTask& task, u8 channelMask, bool enabled,
                                              tStatus2& status) {
  tLumbraFaultDetectionSettings settings;
  // This supervisor is tied to the module by its bare GUID, where the channels and the raw stream
  // use a named identifier.
  settings.guid = module.guid;
  settings.channelMask = channelMask;
  settings.enabled = enabled;
  return addSupervisor(task, "tLumbraFaultDetectionSupervisor", "tLumbraFaultDetectionSettings", settings, status);
}

iPrimitiveSupervisor* addLumbraRawStream(tPluggedModule& module, tTask& task,
                                         const std::vector<tInternalStreamChannel>& sources, tStatus2& status) {
  tLumbraRawInternalStreamSettings settings;
  settings.data.channels.assign(sources);
  settings.link.identifier = module.identifier("RawDataPrim");
  return addSupervisor(task, "tLumbraRawInternalStreamSupervisor", "tLumbraRawInternalStreamSettings", settings,
                       status);
}

}  // namespace host
