/*
 * Holds the per-channel records of a Falun configuration and writes them to the analog front end
 * on commit. `setChannelSettings` only distributes the head, the entries and the channel records
 * to the parts that keep them; the front end's registers are written later, when `commit` calls
 * `program` for each stored entry.
 */
#include "primitives/channels/dynamic_signal/falun_channel_config.h"

#include "primitives/channels/dynamic_signal/output_mode.h"
#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/falun/analog_interface.h"

namespace nQelPellam100 {

constexpr char kSource[] = "tFalunChannelConfigPrimitive";

void tFalunAnalogInterfaceChanConfigModule::setRecords(const tSequence<tFalunChannelEntry>& records, tStatus2& status) {
  // Under an earlier error the records stored before are kept.
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tFalunAnalogInterfaceChanConfigModule::commit(tStatus2& status) {
  // Must precede the loop: an error reported here makes `program` return before it touches a
  // channel.
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tFalunChannelEntry& record : records_) program(record, status);
  frontEnd_.readStatusRegister(status);
}

void tFalunAnalogInterfaceChanConfigModule::program(const tFalunChannelEntry& record, tStatus2& status) {
  // Checked before the first register access, because the same index also selects the output mode
  // and the entries of both arrays below.
  if (record.channel >= frontEnd_.channels.size()) setTStatus2(status, kBadOffset, {kSource, __LINE__});
  if (status.isFatal()) return;

  auto& channel = frontEnd_.channels.at(record.channel, status);
  channel.setField3(record.entryWord1, status);
  channel.setField2(applyOutputMode(fifoAdapters_, record.channel, record.mode, status, {kSource, __LINE__}), status);
  // By now fields 3 and 2 have been set; the error reaches the remaining writes through the
  // status.
  if (record.switchA != 0 && record.switchA != 1) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  channel.writeField1(record.switchA, status);

  frontEnd_.reg024Array.at(record.channel, status).writeField1(record.wordQ, status);
  frontEnd_.reg020Array.at(record.channel, status).writeField1(record.wordP, status);
}

tFalunChannelConfigPrimitive::tFalunChannelConfigPrimitive(const tChannelConfigParts& parts,
                                                           tFalunAnalogInterfaceRegMap& frontEnd,
                                                           tFifoAdaptersRegMap& fifoAdapters,
                                                           tDspSynchronizers synchronizers, tStatus2& status)
    : tResamplingVibrexChannelConfigPrimitive(parts, status),
      analogInterface_(frontEnd, fifoAdapters),
      synchronizers_(synchronizers) {
  // Both modules are members, so they are fully constructed only once this body runs, after the
  // base class.
  addModule(analogInterface_, status);
  addModule(synchronizers_, status);
}

void tFalunChannelConfigPrimitive::setChannelSettings(const tFalunChannelConfigData& settings, tStatus2& status) {
  // `setHead` takes no status, so this check is what keeps the head unchanged under an earlier
  // error.
  if (status.isFatal()) return;
  setHead(settings.head);
  analogInterface_.setRecords(settings.entries, status);
  synchronizers_.setRecords(settings.channelRecords, status);
}

}  // namespace nQelPellam100
