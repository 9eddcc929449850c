/*
 * Programs the scan lists of an input device and serves its sample and overrun interrupts.
 * Settings are stored first and written by commit; arm then enables the overrun interrupt, and the
 * sample interrupt too if an event sink is set. handleInterrupt passes samples to the sink and
 * overruns to the listener. An overrun also sets a latch that blocks arm until a commit succeeds.
 * Start, stop and uncommit are answered with kNotSupported.
 */
#include "primitives/channels/eskarel_channel_config.h"

#include "frame/caps/device_caps.h"
#include "frame/device_codes.h"
#include "primitives/channels/settings_copy.h"
#include "regmaps/modules/eskarel/input_control.h"

namespace nQelPellam100 {
namespace {

constexpr char kSource[] = "tEskarelChannelConfigPrimitive";

using tChannels = tEskarelChannelConfigPrimitive;

// The limit is per channel, and a list of exactly eight entries is accepted.
constexpr size_t kMaxEntries = 8;
/// The one event mode in which a sink can be served.
constexpr i32 kEverySample = 2;

// Both bits are tested in the same status word: 0x0120 carries an overrun (0x0020) and a sample
// (0x0100).
constexpr u16 kOverrunInterrupt = 1 << 5;
constexpr u16 kSampleInterrupt = 1 << 8;

}  // namespace

tChannels::tEskarelChannelConfigPrimitive(tEskarelInputControlRegMap& registers, const tDeviceCaps* caps,
                                          tStatus2& status)
    : registers_(registers), channelCount_(caps != nullptr ? caps->channelCount : 0) {
  if (caps == nullptr) setTStatus2(status, kBadState, {kSource, __LINE__});
}

void tChannels::setChannelSettings(const tEskarelChannelConfigData& settings, tStatus2& status) {
  if (status.isFatal()) return;
  settings_.eventMode = settings.eventMode;
  copySettingsList(settings_.entryGroups, settings.entryGroups, status, {kSource, __LINE__});
  settings_.modeValue = settings.modeValue;
}

void tChannels::commit(tStatus2& status) {
  reportFailure(settings_.entryGroups, status, {kSource, __LINE__});
  // There must be a group for each channel, because writeList indexes by channel. Surplus groups
  // are ignored: with four channels and five groups, the first four are written.
  if (settings_.entryGroups.size() < channelCount_) setTStatus2(status, kBadState, {kSource, __LINE__});
  if (status.isFatal()) return;

  registers_.mode.writeRegister(settings_.modeValue, status);
  // Given once, ahead of the first list, and not again for each channel.
  registers_.command.writeBeginLists(1, status);
  for (u32 channel = 0; channel < channelCount_ && status.isNotFatal(); ++channel) writeList(channel, status);
  if (status.isFatal()) return;
  // Reached after the lists are written without a fatal error. Until then arm and disarm go by the
  // mode of the previous commit, even if newer settings are stored.
  committedEventMode_ = settings_.eventMode;
  errorLatched_ = false;
}

void tChannels::writeList(u32 channel, tStatus2& status) {
  const tSequence<tEskarelChannelEntry>& entries = settings_.entryGroups[channel];
  reportFailure(entries, status, {kSource, __LINE__});
  if (entries.size() > kMaxEntries) setTStatus2(status, kBadState, {kSource, __LINE__});
  // The entries go to the channel's register one after another, in list order. The last is found
  // by address, not by value, since two entries may be equal: three entries get the flags 0, 0, 1.
  // An empty list writes nothing.
  for (const tEskarelChannelEntry& entry : entries) {
    registers_.channels.at(channel, status)
        .setBit30(entry.word0, status)
        .setBits16To12(entry.byte0, status)
        .setBits5To4(entry.word1, status)
        .setBits2To0(entry.word2, status)
        .writeLast(&entry == &entries.back(), status);
  }
}

void tChannels::arm(tStatus2& status) {
  if (errorLatched_) setTStatus2(status, kArmAfterModuleError, {kSource, __LINE__});
  if (status.isFatal()) return;
  // The acknowledge goes along with the enable, so that an old overrun does not raise an interrupt
  // as soon as the source is on.
  registers_.command.setAcknowledgeOverrun(1, status).writeEnableOverrun(1, status);
  registers_.readStatusRegister(status);

  // The member is read once, so that the null test and the call below use the same pointer.
  iSchedulerAction* const sink = eventSink_;
  if (sink == nullptr || !requireSampleEvents(status)) return;
  registers_.command.writeAcknowledgeSample(1, status);
  registers_.command.writeEnableSample(1, status);
  registers_.readStatusRegister(status);
  sink->start();
}

void tChannels::start(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, __LINE__}); }

void tChannels::stop(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, __LINE__}); }

void tChannels::uncommit(tStatus2& status) { setTStatus2(status, kNotSupported, {kSource, __LINE__}); }

void tChannels::disarm(tStatus2& status) {
  if (status.isFatal()) return;
  auto& command = registers_.command;
  if (eventSink_ != nullptr) {
    if (!requireSampleEvents(status)) return;
    // Disabling comes first, and the next step acknowledges a sample that arrived before it took
    // effect. Each step has its own status, so that one failure does not keep the others from
    // being tried.
    runMerged(status, [&](tStatus2& step) { command.writeDisableSample(1, step); });
    runMerged(status, [&](tStatus2& step) { command.setDisableSample(1, step).writeAcknowledgeSample(1, step); });
  }
  runMerged(status, [&](tStatus2& step) {
    command.setAcknowledgeOverrun(1, step).writeDisableOverrun(1, step);
    registers_.readStatusRegister(step);
  });
}

bool tChannels::requireSampleEvents(tStatus2& status) const {
  // Checks the committed mode, not the stored one. The result is also false if the status was
  // already fatal on entry.
  if (committedEventMode_ != kEverySample) setTStatus2(status, kBadState, {kSource, __LINE__});
  return status.isNotFatal();
}

void tChannels::abort(tStatus2& status) {
  iHardwareEventObserver* const listener = listener_;
  // No register is touched: the listener, if there is one, is told at once that the abort is
  // complete.
  if (status.isNotFatal() && listener != nullptr) listener->onAbortComplete();
}

void tChannels::setCountedEventListener(iSchedulerAction* listener, tStatus2& status) {
  if (status.isNotFatal()) eventSink_ = listener;
}

void tChannels::setListener(iHardwareEventObserver* listener, tStatus2& status) {
  if (status.isNotFatal()) listener_ = listener;
}

u32 tChannels::handleInterrupt(const u16* statusWords, tStatus2& status) {
  if (status.isFatal()) return 0;
  // The two sources are served separately, so a sample does not hide an overrun in the same word.
  // The result is 1 even if both were handled.
  const bool sample = (*statusWords & kSampleInterrupt) != 0 && handleSample(status);
  const bool overrun = (*statusWords & kOverrunInterrupt) != 0 && handleOverrun(status);
  return sample || overrun;
}

bool tChannels::handleSample(tStatus2& status) {
  iSchedulerAction* const sink = eventSink_;
  if (sink == nullptr) return false;
  // The sink gets the address of the count before it is raised: if it stands at 5, the sink finds
  // 5 during the call and the next sample finds 6. The acknowledge follows the notification.
  sink->notify(&eventCount_, 0);
  ++eventCount_;
  registers_.command.writeAcknowledgeSample(1, status);
  registers_.readStatusRegister(status);
  return true;
}

bool tChannels::handleOverrun(tStatus2& status) {
  // The bit in the status word is not enough: the state register must confirm the overrun before
  // it is reported and acknowledged.
  if (!registers_.state.readOverrun(status)) return false;
  if (iHardwareEventObserver* const listener = listener_) listener->onError(kConversionOverrun);
  registers_.command.writeAcknowledgeOverrun(1, status);
  registers_.readStatusRegister(status);
  // Set even without a listener, so that the next arm fails with kArmAfterModuleError unless a
  // commit has succeeded in between.
  errorLatched_ = true;
  return true;
}

}  // namespace nQelPellam100
