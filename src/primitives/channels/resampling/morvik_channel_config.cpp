/*
 * Programs the front end and calibration words of up to eight channels, the analog trigger and a
 * lowpass filter as modules of one channel primitive. `setChannelSettings` hands out the settings;
 * commit has the base apply them and then pauses. When the sample interrupt is wanted, arm enables
 * its source ahead of the base's own step, and disarm disables it after that step. The filter uses
 * the first record of its list and loads the same tables into each port.
 */
#include "primitives/channels/resampling/morvik_channel_config.h"

#include "frame/polling.h"
#include "primitives/channels/resampling/coefficient_module.h"
#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/morvik/analog_config.h"
#include "regmaps/modules/morvik/calibration.h"
#include "regmaps/modules/resampling/dsp_coefficient_port.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tMorvikChannelConfigPrimitive";

constexpr u32 kChannelCount = 8;
// The filter is refused only if both sizes are wrong: tables of 3 and 5 words pass, while 4 and 5
// give kBadCount.
constexpr size_t kTableASize = 3;
constexpr size_t kTableBSize = 2;
constexpr tDuration kSettlingTime = 5000_us;

}  // namespace

void tMorvikAnalogConfigChanConfigModule::setRecords(const tSequence<tMorvikChannelEntry>& records, tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tMorvikAnalogConfigChanConfigModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tMorvikChannelEntry& record : records_) program(record, status);
  frontEnd_.readStatusRegister(status);
}

void tMorvikAnalogConfigChanConfigModule::program(const tMorvikChannelEntry& record, tStatus2& status) {
  // Channel 7 is the last one accepted. Records ahead of a refused one have already been
  // programmed.
  if (record.channel >= kChannelCount) setTStatus2(status, kBadSelector, {kSource, __LINE__});
  if (status.isFatal()) return;
  // The numbers of the fields do not follow the bits: configuration2 takes bits 3 to 2, and
  // configuration1 the bit above them.
  frontEnd_.channels.at(record.channel, status)
      .setBits1To0(record.configuration0, status)
      .setBits3To2(record.configuration2, status)
      .setBit4(record.configuration1, status)
      .setBit5(record.configuration3, status)
      .setBit6(record.configuration4, status)
      .setBits14To7(record.configuration5, status)
      .writeBit15(record.configuration8, status);
  calibration_.firstWords.at(record.channel, status).writeValue(record.calibrationA, status);
  calibration_.secondWords.at(record.channel, status).writeValue(record.calibrationB, status);
}

void tMorvikHWTSPLowpassDigitalFilterChanConfigModule::setRecords(const tSequence<tDualListRecord>& records,
                                                                  tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tMorvikHWTSPLowpassDigitalFilterChanConfigModule::commit(tStatus2& status) {
  // The test for an empty list has to come before `records_[0]` is read. A disabled filter writes
  // nothing, so the ports keep the tables they had.
  if (status.isFatal() || records_.empty() || simulated_ || records_[0].enable == 0) return;
  const tDualListRecord& filter = records_[0];
  reportFailure(filter, status, {kSource, __LINE__});
  // One table of the right size is enough.
  if (tableA(filter).size() != kTableASize && tableB(filter).size() != kTableBSize)
    setTStatus2(status, kBadCount, {kSource, __LINE__});
  // No slot is chosen here, so the tables go to whichever slot each port has at present.
  for (tDspCoefficientPort& port : ports_) loadCoefficientTables(port, filter, status);
}

tMorvikChannelConfigPrimitive::tMorvikChannelConfigPrimitive(const tChannelConfigParts& parts,
                                                             tMorvikAnalogConfigRegMap& frontEnd,
                                                             tMorvikCalibrationRegMap& calibration,
                                                             std::span<tDspCoefficientPort> filterPorts,
                                                             tStatus2& status)
    : tResamplingVibrexChannelConfigPrimitive(parts, status),
      analogConfig_(frontEnd, calibration),
      trigger_(parts.fifoAdapter, parts.taskManager),
      lowpass_(filterPorts, parts.simulated) {
  addModule(analogConfig_, status);
  addModule(trigger_, status);
  addModule(lowpass_, status);
}

void tMorvikChannelConfigPrimitive::setChannelSettings(const tMorvikChannelConfigData& settings, tStatus2& status) {
  // A status that is already fatal leaves the head, the trigger and both lists as they were.
  if (status.isFatal()) return;
  setHead(settings.head);
  analogConfig_.setRecords(settings.entries, status);
  trigger_.setTrigger(settings.tail);
  lowpass_.setRecords(settings.dualLists, status);
}

void tMorvikChannelConfigPrimitive::commit(tStatus2& status) {
  tResamplingVibrexChannelConfigPrimitive::commit(status);
  // Comes after the base's commit, so that 5 ms pass between a successful commit and whatever the
  // caller does next, such as arming.
  sleepFor(kSettlingTime, status);
}

void tMorvikChannelConfigPrimitive::arm(tStatus2& status) {
  // The source is enabled ahead of the base's arm, so that it is already on when the task can
  // begin to raise it.
  if (wantsSampleInterrupt()) enableSource(kFirstCountedSource, status);
  tResamplingVibrexChannelConfigPrimitive::arm(status);
}

void tMorvikChannelConfigPrimitive::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  // Each step gets a status of its own that is merged into the caller's, so a failure in the
  // base's disarm does not keep the source from being disabled.
  runMerged(status, [&](tStatus2& step) { tResamplingVibrexChannelConfigPrimitive::disarm(step); });
  if (wantsSampleInterrupt()) runMerged(status, [&](tStatus2& step) { disableSource(kFirstCountedSource, step); });
}

}  // namespace nQelPellam100
