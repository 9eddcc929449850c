/*
 * Drives the channels by editing their registers and then writing a command whose bits name what
 * changed. A request takes the lock, changes the fields and hands the resulting mask to apply,
 * which sends it and polls until the accessory is idle. Masks gather in unapplied_ until a command
 * gets through, so a change is not forgotten with a failed write. activeChannels_ balances
 * configurations against releases, and settleTimer_ tells waitSettled how long to sleep.
 */
#include "accessories/front_ends/morvik_primitive.h"

#include "frame/polling.h"

namespace nQelPellam100 {

namespace {

constexpr char kSource[] = "tMorvikAccessoryPrimitive";

constexpr u32 kModeOff = 0;
constexpr u32 kModeOn = 1;

// The state field of a channel's configuration.
constexpr u32 kChannelOn = 1 << 0;
constexpr u32 kChannelBit7 = 1 << 1;

// A channel's command.
constexpr u32 kSetting3Changed = 0x01;
constexpr u32 kSetting2Changed = 0x02;
constexpr u32 kSetting1Changed = 0x04;
constexpr u32 kStateChanged = 0x08;
constexpr u32 kFlag0Written = 0x10;
constexpr u32 kFlag1Written = 0x20;
constexpr u32 kSetting3UseChanged = 0x40;
// The OR of the seven bits above, 0x01 to 0x40. Masks are kept in a u8, so only 0x80 is left for
// another kind of change.
constexpr u32 kEverythingChanged = 0x7F;

constexpr tPoll kHandshake = {.limit = 1_s, .leaveOnError = true};
constexpr tDuration kSettlingTime = 30_ms;

void checkChannel(u32 channel, tStatus2& status) {
  if (channel >= tMorvikAccessoryPrimitive::kChannelCount) setTStatus2(status, kBadState, {kSource, __LINE__});
}

}  // namespace

tMorvikAccessoryPrimitive::tMorvikAccessoryPrimitive(tNesselNesselRegMap& map, tStatus2& status)
    : tAccessoryLEDPrimitive(map.leds), map_(map) {
  map_.reset(status);
  map_.writeReg1Bit0(1, status);  // power on
  pollUntil(kHandshake, status, [&] { return map_.reg000.readReady(status); });
  map_.writeReg5Bit0(0, status);  // no channel active
  map_.setReg4Bit0(0, status);
  map_.writeReg4Bit1(0, status);
  for (u32 channel = 0; channel < kChannelCount; ++channel) {
    map_.configuration.at(channel, status).writeRegister(0, status);
    map_.options.at(channel, status).setSetting3Used(0, status).setFlag1(0, status).writeFlag0(0, status);
    // Runs without the lock, which is opened only after this loop, while the object is not yet
    // shared.
    apply(channel, kEverythingChanged, status);
  }
  lock_.open(status);
  sleepFor(kSettlingTime, status);
}

void tMorvikAccessoryPrimitive::request(u32 channel, tStatus2& status, auto change) {
  checkChannel(channel, status);
  const tLockGuard guard(lock_, status);
  if (guard) apply(channel, change(), status);
}

void tMorvikAccessoryPrimitive::configureChannel(const tMorvikChannelSettings& settings, tStatus2& status) {
  checkChannel(settings.channel, status);
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  // The busy register has one bit for each channel: 0x04 shifted right by 2 gives 1, so channel 2
  // is refused.
  if (map_.busy.readRegister(status) >> settings.channel & 1) setTStatus2(status, kBadState, {kSource, 99});
  if (status.isFatal()) return;

  apply(settings.channel, writeConfiguration(settings, status), status);
  // A commit that failed is never followed by its release, so it does not count.
  if (status.isFatal()) return;
  // Counts configurations, not distinct channels, so each one with kModeOn needs a release with
  // the same mode.
  if (settings.mode == kModeOn) ++activeChannels_;
  settleTimer_.restart(kSettlingTime);
}

u32 tMorvikAccessoryPrimitive::writeConfiguration(const tMorvikChannelSettings& settings, tStatus2& status) {
  auto& configuration = map_.configuration.at(settings.channel, status);
  auto& options = map_.options.at(settings.channel, status);
  const bool setting3Used = settings.setting3 != 0;
  u32 changes = 0;
  // The comparisons must come before the setters below, after which old and new values would be
  // equal. Going from setting3 0 to 5 gives 0x01 | 0x40 = 0x41.
  if (settings.setting1 != configuration.getSetting1()) changes |= kSetting1Changed;
  if (settings.setting2 != configuration.getSetting2()) changes |= kSetting2Changed;
  if (settings.setting3 != configuration.getSetting3()) changes |= kSetting3Changed;
  if (setting3Used != (options.getSetting3Used() != 0)) changes |= kSetting3UseChanged;

  options.writeSetting3Used(setting3Used, status);
  if (settings.mode == kModeOn) map_.writeReg5Bit0(1, status);
  // These setters only stage their values. The write in writeState sends them along, so it has to
  // be made even when the state stays the same.
  configuration.setSetting1(settings.setting1, status).setSetting2(settings.setting2, status);
  configuration.setSetting3(settings.setting3, status);
  // Any other mode passes no bits, so writeState leaves the state alone and adds nothing to the
  // mask.
  const bool switched = settings.mode == kModeOn || settings.mode == kModeOff;
  return changes | writeState(settings.channel, switched ? kChannelOn : 0, settings.mode == kModeOn, status);
}

void tMorvikAccessoryPrimitive::releaseChannel(const tMorvikChannelSettings& settings, tStatus2& status) {
  request(settings.channel, status, [&] {
    // With two counted, the first release leaves the bit set and the second clears it. The test
    // for 0 keeps the counter from wrapping.
    if (settings.mode == kModeOn && activeChannels_ != 0 && --activeChannels_ == 0) map_.writeReg5Bit0(0, status);
    return writeState(settings.channel, kChannelOn, false, status);
  });
}

void tMorvikAccessoryPrimitive::setChannelFlag0(u8 value, u32 channel, tStatus2& status) {
  request(channel, status, [&] {
    map_.options.at(channel, status).writeFlag0(value, status);
    return kFlag0Written;
  });
}

void tMorvikAccessoryPrimitive::setChannelFlag1(u8 value, u32 channel, tStatus2& status) {
  request(channel, status, [&] {
    map_.options.at(channel, status).writeFlag1(value, status);
    return kFlag1Written;
  });
}

void tMorvikAccessoryPrimitive::setChannelBit7(u32 channel, tStatus2& status) {
  request(channel, status, [&] { return writeState(channel, kChannelBit7, true, status) | kStateChanged; });
}

void tMorvikAccessoryPrimitive::resetChannels(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  for (u32 channel = 0; channel < kChannelCount && status.isNotFatal(); ++channel) {
    // A channel whose bit was set contributes 0x08 | 0x10 | 0x20 = 0x38, any other 0x30.
    const u32 changes = writeState(channel, kChannelBit7, false, status);
    map_.options.at(channel, status).setFlag1(0, status).writeFlag0(0, status);
    apply(channel, changes | kFlag0Written | kFlag1Written, status);
  }
}

void tMorvikAccessoryPrimitive::waitSettled(tStatus2& status) {
  tLockGuard guard(lock_, status);
  if (!guard) return;
  // Waiting on a copy frees the lock for other tasks during the 30 ms; a configuration made
  // meanwhile does not prolong this wait.
  tPreciseTimer settling = settleTimer_;
  guard.release();
  if (settling.isRunning()) settling.waitUntilExpired(&status.word());
}

u32 tMorvikAccessoryPrimitive::writeState(u32 channel, u32 bits, bool on, tStatus2& status) {
  auto& configuration = map_.configuration.at(channel, status);
  const u32 before = configuration.getState();
  const u32 after = on ? before | bits : before & ~bits;
  configuration.writeState(after, status);
  return after != before ? kStateChanged : 0;
}

void tMorvikAccessoryPrimitive::apply(u32 channel, u32 changes, tStatus2& status) {
  // Recorded before the write, so a mask of 0x08 whose command failed joins a later 0x10 and 0x18
  // is sent. The fields already hold the new values by then, and a later comparison would not find
  // the change again.
  unapplied_[channel] |= changes;
  map_.command.at(channel, status).writeDirect(unapplied_[channel], status);
  if (status.isFatal()) return;
  unapplied_[channel] = 0;
  // Waits until no channel is busy, not just this one.
  pollUntil(kHandshake, status, [&] { return map_.busy.readRegister(status) == 0; });
}

}  // namespace nQelPellam100
