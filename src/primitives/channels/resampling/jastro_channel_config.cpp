/*
 * Turns a task's channel entries into front-end settings, selector codes and calibration words,
 * and joins that work with the DSP synchronizers and the trigger in one channel primitive.
 * `setChannelSettings` hands each module its part, and commit programs the entries in turn. Each
 * entry raises an update request that has to read 0 again before the next entry can raise its own.
 * Arm waits in the same way for the last one.
 */
#include "primitives/channels/resampling/jastro_channel_config.h"

#include "frame/caps/caps_list.h"
#include "frame/device_codes.h"
#include "frame/polling.h"
#include "primitives/channels/settings_copy.h"
#include "primitives/translators/channel_translators.h"
#include "regmaps/modules/jastro/ai_calibration.h"
#include "regmaps/modules/jastro/channel_and_cal_config.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tJastroChannelConfigPrimitive";

/// The one channel configuration that leaves the module's shared selector out of the signal path.
constexpr i32 kWithoutSelector = 1;

// The limit holds for each wait, not for the whole commit: three entries can take almost 45 s in
// their waits without a timeout.
constexpr tPoll kFrontEndPoll = {.limit = 15_s, .onTimeout = kHandshakeTimeout};

}  // namespace

void tJastroAnalogInterfaceChanConfigModule::setRecords(const tSequence<tJastroChannelEntry>& records,
                                                        tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tJastroAnalogInterfaceChanConfigModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tJastroChannelEntry& record : records_) program(record, status);
  frontEnd_.readStatusRegister(status);
}

void tJastroAnalogInterfaceChanConfigModule::program(const tJastroChannelEntry& record, tStatus2& status) {
  auto& channel = frontEnd_.channels.at(record.channel, status);
  // The range is looked up before the first write, so an entry whose range the caps do not list
  // leaves its channel as it was.
  const tRangeCaps* range = tCapsList::findRange(caps_.ranges, record.range, status);
  if (range == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return;

  const bool useSelector = record.channelConfiguration != kWithoutSelector;
  // The coupling flag is inverted: a translated code of 0 passes true, and other codes pass false.
  channel.setRange(range->code, status)
      .setCoupling(translateCoupling(record.coupling, status) == 0, status)
      .setBits7To6(record.entryWord1, status)
      .setUseSelector(useSelector, status);
  // The selector is one register for the whole module, so when several entries use it, the code of
  // the last one stands. An entry that does without it leaves the code unchanged.
  if (useSelector) {
    frontEnd_.selector.writeCode(translateJastroChannelConfiguration(record.channelConfiguration, status), status);
  }

  // The request goes out before the word that it applies.
  waitForFrontEnd(status);
  frontEnd_.update.writeRequest(1, status);
  if (record.switchS != 0 && record.switchS != 1) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  channel.writeBit5(record.switchS, status, true);

  calibration_.firstWords.at(record.channel, status).writeValue(record.calibrationA, status);
  calibration_.secondWords.at(record.channel, status).writeValue(record.calibrationB, status);
}

void tJastroAnalogInterfaceChanConfigModule::waitForFrontEnd(tStatus2& status) {
  pollUntil(kFrontEndPoll, status, [&] { return !frontEnd_.update.readRequest(status); });
}

tJastroChannelConfigPrimitive::tJastroChannelConfigPrimitive(const tChannelConfigParts& parts,
                                                             tJastroChannelAndCalConfigRegMap& frontEnd,
                                                             tJastroAiCalibrationRegMap& calibration,
                                                             tDspSynchronizers synchronizers,
                                                             tResamplingVibrexTemperatureSensorPrimitive& sensor,
                                                             const tDeviceCaps& caps, tStatus2& status)
    : tMonitoredChannelConfigPrimitive(parts, sensor, status),
      analogInterface_(frontEnd, calibration, caps),
      synchronizers_(synchronizers),
      trigger_(parts.fifoAdapter, parts.taskManager) {
  // The base is given pointers to these members, so settings stored in them later need no second
  // registration.
  addModule(analogInterface_, status);
  addModule(synchronizers_, status);
  addModule(trigger_, status);
}

void tJastroChannelConfigPrimitive::setChannelSettings(const tJastroChannelConfigData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  // The channel mask in the head also picks the channels for which over-temperature alarms are
  // taken.
  setHead(settings.head);
  analogInterface_.setRecords(settings.entries, status);
  synchronizers_.setRecords(settings.channelRecords, status);
  trigger_.setTrigger(settings.tail);
}

}  // namespace nQelPellam100
