/*
 * Runs the 8676's outputs in one of two modes, chosen by whether the settings hold a pure-tone
 * record. In streaming mode the lifecycle calls go to the base class; in pure-tone mode they go to
 * a separate module list and to the task manager of the generator. The mode is set in
 * setChannelSettings and read by the later calls, so it must stay the same from commit to
 * uncommit. Interrupts follow the same split, by reading a different status word.
 */
#include "primitives/channels/dynamic_signal/pxie_8676_output_config.h"

#include <algorithm>

#include "frame/rollback.h"
#include "primitives/channels/dynamic_signal/output_mode.h"
#include "primitives/channels/settings_copy.h"
#include "primitives/sensors/resampling_sensor.h"
#include "regmaps/modules/interfaces/analog_interface.h"

namespace nQelPellam100 {
namespace {

using tModule = tPXIe_8676AOAnalogInterfaceChanConfigModule;
using tPrimitive = tPXIe_8676AOChannelConfigPrimitive;

constexpr char kModuleSource[] = "tPXIe_8676AOAnalogInterfaceChanConfigModule";
constexpr char kSource[] = "tPXIe_8676AOChannelConfigPrimitive";

constexpr u32 kOutputOverTemperatureError = 0x2A84;
constexpr u32 kOutputErrorAliases[] = {0x31C5, 0x31C8, 0x31CA, 0x31CB};

// The words of the two output engines come first. For output 1, streaming starts at word 1 and
// pure tones use word 2 + 1 = 3.
constexpr u32 kFirstPureToneStatusWord = 2;

}  // namespace

void tModule::setRecords(const tSequence<tPXIe_8676AOChannelEntry>& records, tStatus2& status) {
  if (status.isNotFatal()) copySettingsList(records_, records, status, {kSource, __LINE__});
}

void tModule::commit(tStatus2& status) {
  reportFailure(records_, status, {kSource, __LINE__});
  for (const tPXIe_8676AOChannelEntry& record : records_) program(record, status);
  frontEnd_.getBus()->readStatusRegister(status);
}

void tModule::program(const tPXIe_8676AOChannelEntry& record, tStatus2& status) {
  const u32 c = record.channel;
  if (c >= frontEnd_.outputChannels.size()) setTStatus2(status, kBadOffset, {kModuleSource, 68});
  // Must precede the indexing below, which relies on the channel being in range.
  if (status.isFatal()) return;

  auto& channel = frontEnd_.outputChannels[c];
  channel.setBits1To0(record.entryWord1, status);
  // The mode reaches two places, the FIFO adapter field and bit 2 here. Mode 0 sets both, mode 1
  // sets the field and clears the bit, and mode 2 clears the field and sets the bit.
  channel.setBit2(applyOutputMode(fifoAdapters_, c, record.mode, status, {kModuleSource, 110}), status);
  if (record.entryWord2 != 0 && record.entryWord2 != 1) setTStatus2(status, kBadSelector, {kModuleSource, 123});
  channel.setBit3(record.entryWord2, status).writeBit4(record.entryWord7, status);

  frontEnd_.reg020Array[c].writeBits15To0(record.entryWord8, status);
  frontEnd_.reg028Array[c].writeBits23To0(record.entryWord5, status);
  frontEnd_.reg024Array[c].writeBits23To0(record.entryWord6, status);
  // Gives the output to its stream by clearing bit 1, after the channel's other registers are
  // written. In pure-tone mode the generator module sets the bit again.
  frontEnd_.outputCommands[c].setApply(1, status).writeBit1(0, status);
}

tPrimitive::tPXIe_8676AOChannelConfigPrimitive(const tChannelConfigParts& parts, const tOutputChannelParts& output,
                                               tStatus2& status)
    : tStreaming(parts, status),
      outputChannel_(output.outputChannel),
      analogInterface_(output.frontEnd, output.fifoAdapters),
      synchronizers_(output.synchronizers),
      pureTones_(output.generators, output.frontEnd),
      sensor_(output.sensor),
      errorAliases_(output.errorAliases),
      pureToneTask_(output.pureToneTaskManager, parts.simulated, status) {
  addModule(analogInterface_, status);
  addModule(synchronizers_, status);
  // The analog interface belongs to both lists and must come first in this one: its commit clears
  // bit 1 of the output command, which the pure-tone module then sets. In the reverse order the
  // output would be left on the stream.
  pureToneModules_.pushBackPointer(&analogInterface_, status);
  pureToneModules_.pushBackPointer(&pureTones_, status);
}

void tPrimitive::setChannelSettings(const tPXIe_8676AOChannelConfigData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  // An empty list means streaming. The synchronizers get records in that mode alone, since the
  // pure-tone list leaves them out.
  pureToneMode_ = !settings.pureTones.empty();
  setHead(settings.head);
  analogInterface_.setRecords(settings.entries, status);
  if (pureToneMode_) {
    pureTones_.setRecords(settings.pureTones, status);
  } else {
    synchronizers_.setRecords(settings.channelRecords, status);
  }
}

void tPrimitive::commit(tStatus2& status) {
  if (!pureToneMode_) return tStreaming::commit(status);
  // The channels are selected before the modules are committed and before the task manager gets
  // its commit steps. uncommit undoes this with an empty mask.
  pureToneTask_.selectChannels(head().channelMask, status);
  pureToneModules_.commitAll(status);
  // run waits for completion, so the second step is not given until the first has been answered or
  // has failed.
  pureToneTask_.run(tPureToneTask::kFirstCommitStep, {kSource, 137}, status);
  pureToneTask_.run(tPureToneTask::kSecondCommitStep, {kSource, 148}, status);
  writeChannelErrorMasks(false, status);
}

void tPrimitive::arm(tStatus2& status) {
  if (!pureToneMode_) return tStreaming::arm(status);
  pureToneModules_.armAll(status);
}

void tPrimitive::start(tStatus2& status) {
  if (!pureToneMode_) return tStreaming::start(status);
  pureToneModules_.startAll(status);
  pureToneTask_.run(tPureToneTask::kStart, {kSource, 191}, status);
}

void tPrimitive::stop(tStatus2& status) {
  if (!pureToneMode_) return tStreaming::stop(status);
  if (status.isFatal()) return;
  pureToneModules_.stopAll(status);
  // The stop command runs on a status of its own, merged afterwards, so that a failure while
  // stopping the modules does not hold it back.
  runMerged(status, [&](tStatus2& step) { pureToneTask_.run(tPureToneTask::kStop, {kSource, 216}, step); });
}

void tPrimitive::disarm(tStatus2& status) {
  if (!pureToneMode_) return tStreaming::disarm(status);
  pureToneModules_.disarmAll(status);
}

void tPrimitive::uncommit(tStatus2& status) {
  if (status.isFatal()) return;
  if (!pureToneMode_) return tStreaming::uncommit(status);
  pureToneModules_.uncommitAll(status);
  // Deselecting is cleanup, so its failure is not passed to the caller.
  runDiscarded([&](tStatus2& step) { pureToneTask_.selectChannels(0, step); });
}

void tPrimitive::signalEvents(tStatus2& status) {
  if (!pureToneMode_) return tStreaming::signalEvents(status);
  if (status.isNotFatal()) pureToneTask_.signalEvents();
}

void tPrimitive::resetTask(tStatus2& status) {
  // In pure-tone mode this does nothing and leaves the status as it was.
  if (!pureToneMode_) tStreaming::resetTask(status);
}

bool tPrimitive::getChannelErrors(u32 identifier, u32& channels, tStatus2& status) {
  if (status.isFatal()) return false;
  if (identifier == kOutputOverTemperatureError) {
    // The sensor is asked about this task's channels alone. The identifier counts as handled even
    // if no channel has an alarm.
    channels = sensor_.takeAlarms(head().channelMask, status);
    return true;
  }
  // These identifiers are matched one by one, not as a range: 0x31C6 goes on to the base class.
  if (std::ranges::count(kOutputErrorAliases, identifier) != 0) {
    return getAliasedChannelErrors(errorAliases_, identifier, channels, status);
  }
  return tStreaming::getChannelErrors(identifier, channels, status);
}

u32 tPrimitive::handleInterrupt(const u16* statusWords, tStatus2& status) {
  if (status.isFatal()) return 0;
  if (!pureToneMode_) return tStreaming::handleInterrupt(statusWords + outputChannel_, status);
  // The bool becomes the count returned: 1 if a command source was served, otherwise 0.
  return pureToneTask_.handleInterrupt(statusWords[kFirstPureToneStatusWord + outputChannel_], status);
}

}  // namespace nQelPellam100
