/*
 * Configures the 8676's inputs from records that setChannelSettings hands to the modules and
 * commit later writes to the front end. Each record is checked, then its gain, coupling, selector
 * and calibration words are written. One apply command follows the whole list, once the front end
 * is idle. Channel errors are answered here for a range of alias identifiers and by the base class
 * for the rest.
 */
#include "primitives/channels/dynamic_signal/pxie_8676_input_config.h"

#include "frame/caps/caps_list.h"
#include "frame/device_codes.h"
#include "frame/polling.h"
#include "primitives/channels/settings_copy.h"
#include "primitives/translators/channel_translators.h"
#include "regmaps/modules/interfaces/analog_interface.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tPXIe_8676AIChannelConfigPrimitive";

using tModule = tPXIe_8676AIAnalogInterfaceChanConfigModule;

/// The one channel configuration that leaves the selectors out of the signal path.
constexpr i32 kWithoutSelector = 1;
constexpr u32 kNoSelectorMode = 2;

// Both ends belong to the range: 0x31C5 and 0x31CB are looked up as aliases, while 0x31CC goes to
// the base class.
constexpr u32 kFirstErrorAlias = 0x31C5;
constexpr u32 kLastErrorAlias = 0x31CB;

constexpr tPoll kFrontEndPoll = {.limit = 15_s, .onTimeout = kHandshakeTimeout};

}  // namespace

void tModule::setRecords(const tSequence<tPXIe_8676AIChannelEntry>& records, tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tPXIe_8676AIChannelEntry& record : records_) program(record, status);
  // The apply must not be given while the front end is busy with the writes above. Arming waits on
  // the same busy flag, so the task does not go on before the apply is done.
  waitForFrontEnd(status);
  frontEnd_.inputCommand.writeApply(1, status);
  frontEnd_.getBus()->readStatusRegister(status);
}

void tModule::program(const tPXIe_8676AIChannelEntry& record, tStatus2& status) {
  if (record.channel >= frontEnd_.inputChannels.size()) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  const tRangeCaps* range = tCapsList::findRange(caps_.ranges, record.range, status);
  if (range == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
  // One test covers the checks above: past it, the channel is a valid index and range is not null.
  if (status.isFatal()) return;

  auto& channel = frontEnd_.inputChannels[record.channel];
  channel.setGain(range->code, status)
      .setCoupling(translateCoupling(record.coupling, status) == 0, status)
      .setBits6To5(record.entryWord1, status);
  programSelector(record, status);
  if (record.switchS != 0 && record.switchS != 1) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  channel.writeBit4(record.switchS, status);

  frontEnd_.reg040Array[record.channel].writeBits23To0(record.calibrationA, status);
  frontEnd_.reg048Array[record.channel].writeBits23To0(record.calibrationB, status);
}

void tModule::programSelector(const tPXIe_8676AIChannelEntry& record, tStatus2& status) {
  // This configuration bypasses the selectors, so no selector code is translated or written for
  // the channel.
  if (record.channelConfiguration == kWithoutSelector) {
    frontEnd_.selectorControl.setUseSelectors(0, status).writeBits2To1(kNoSelectorMode, status);
    return;
  }
  const u32 code = translate8676ChannelConfiguration(record.channelConfiguration, status);
  // The code is written before the selectors are switched on, so that the signal path finds the
  // new code in place. The code register is the channel's own, but selectorControl is shared by
  // the channels.
  frontEnd_.inputSelectors[record.channel].writeCode(code, status);
  frontEnd_.selectorControl.writeUseSelectors(1, status);
}

void tModule::waitForFrontEnd(tStatus2& status) {
  pollUntil(kFrontEndPoll, status, [&] { return !frontEnd_.state.readBusy(status); });
}

tPXIe_8676AIChannelConfigPrimitive::tPXIe_8676AIChannelConfigPrimitive(
    const tChannelConfigParts& parts, iPXIe8676_PXIe8676AnalogInterfaceRegMap& frontEnd,
    tDspSynchronizers synchronizers, tResamplingVibrexTemperatureSensorPrimitive& sensor, const tDeviceCaps& caps,
    std::span<const u32> errorAliases, tStatus2& status)
    : tMonitoredChannelConfigPrimitive(parts, sensor, status),
      analogInterface_(frontEnd, caps),
      synchronizers_(synchronizers),
      trigger_(parts.fifoAdapter, parts.taskManager),
      errorAliases_(errorAliases) {
  // The modules are added once, here. Later settings change their records, not the list of
  // modules.
  addModule(analogInterface_, status);
  addModule(synchronizers_, status);
  addModule(trigger_, status);
}

void tPXIe_8676AIChannelConfigPrimitive::setChannelSettings(const tPXIe_8676AIChannelConfigData& settings,
                                                            tStatus2& status) {
  // setHead and setTrigger take no status, so this test is what keeps an earlier failure from
  // changing them.
  if (status.isFatal()) return;
  setHead(settings.head);
  analogInterface_.setRecords(settings.entries, status);
  synchronizers_.setRecords(settings.channelRecords, status);
  trigger_.setTrigger(settings.tail);
}

bool tPXIe_8676AIChannelConfigPrimitive::getChannelErrors(u32 identifier, u32& channels, tStatus2& status) {
  if (identifier >= kFirstErrorAlias && identifier <= kLastErrorAlias) {
    return getAliasedChannelErrors(errorAliases_, identifier, channels, status);
  }
  return tMonitoredChannelConfigPrimitive::getChannelErrors(identifier, channels, status);
}

}  // namespace nQelPellam100
