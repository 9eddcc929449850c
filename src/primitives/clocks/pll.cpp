/*
 * Programs a module's PLL, shares it among several users and reports its faults. Under
 * configurationLock_, acquire applies the setting and the reference source, checks for faults and
 * counts the user; the last release writes kReleased. Faults are read from the state register,
 * kept in latchedFaults_ and acknowledged to the hardware, so later reports come from the latch.
 * handleInterrupt takes the same path and passes the result to the observers, which have a lock of
 * their own. A tPLLUse stands for at most one acquisition.
 */
#include "primitives/clocks/pll.h"

#include "frame/device_codes.h"
#include "frame/polling.h"
#include "frame/property_status_description.h"
#include "frame/rollback.h"
#include "primitives/translators/translator.h"

namespace nQelPellam100 {

namespace {

// Commands.
constexpr u32 kApplySource = 1 << 0;
constexpr u32 kApplySetting = 1 << 1;
constexpr u32 kAcquired = 1 << 5;
constexpr u32 kReleased = 1 << 6;

// The state register. Its flags lie five bits below the commands that acknowledge them.
constexpr u32 kBusy = 1 << 0;
constexpr u32 kLocked = 1 << 1;
// State bit 2 becomes 0x80, for example. Busy and locked would land on kAcquired and kReleased, so
// the mask must leave them out, because latchFaults writes the result as a command.
constexpr u32 faultsOf(u32 state) { return state << 5 & tModulePLL::kAllFaults; }

constexpr u32 kLockLost = faultsOf(1 << 2);
constexpr u32 kFaultBit3 = faultsOf(1 << 3);
constexpr u32 kFaultBit4 = faultsOf(1 << 4);
constexpr u32 kFaultBit5 = faultsOf(1 << 5);
constexpr u32 kFaultBit6 = faultsOf(1 << 6);
constexpr u32 kSettingFaults = kFaultBit6 | kFaultBit3;
static_assert(tModulePLL::kPermanentFaults == (kFaultBit6 | kFaultBit4));

constexpr u32 kReferenceClockSourceProperty = 0x1316;
constexpr tTranslationRun kReferenceSelects[] = {{kPLLSourceOnboard, 0}, {kPLLSourceClk100, 1}};

}  // namespace

tModulePLL::tModulePLL(const tPLLOrigins& origins, u32 interruptBit, tStatus2& status)
    : origins_(origins), interruptBit_(interruptBit), configurationLock_(status), observerLock_(status) {}

// Ignores the user count and does not take the lock.
void tModulePLL::switchOff() {
  runDiscarded([&](tStatus2& step) { writeCommand(kReleased, step); });
}

// ---- Programming

void tModulePLL::initialize(u32 setting, u32 source, tStatus2& status) {
  const tLockGuard guard(configurationLock_, status);
  if (!guard) return;
  if (userCount_ == 0) {
    writeSetting(setting, status);
    // Noted so that an acquire with the same setting does not program it again.
    noteSetting(setting, status);
  } else if (setting != setting_) {
    setTStatus2(status, kBadState, {origins_.file, origins_.settingInUse});
  }
  selectSource(source, status);
  if (status.isNotFatal()) currentSource_ = source;
}

void tModulePLL::acquire(u32 source, u32 setting, tStatus2& status) {
  const tLockGuard guard(configurationLock_, status);
  if (!guard) return;
  const bool first = userCount_ == 0;
  // Without a preference the first user gets the onboard source, and a later one joins the source
  // in use.
  if (source == kPLLSourceAny) source = first ? kPLLSourceOnboard : currentSource_;
  if (!first && source != currentSource_) {
    setPropertyError(status, kPropertyConflict, kReferenceClockSourceProperty,
                     {origins_.file, origins_.sourceConflict});
    return;
  }

  // After any fault the loop is started again, even under its present users.
  bool restart = forgetPassingFaults(status);
  configure(setting, status);
  // The first call dealt with faults from before, this one with those the new setting raised. With
  // |= the call is made even if restart is already true.
  restart |= forgetPassingFaults(status);
  if (status.isFatal()) return;

  if (restart || source != currentSource_) {
    // Should this fail, the hardware is no longer known to be on the old reference.
    if (first) currentSource_ = kPLLSourceAny;
    // Set before the attempt, so takeSourceProgrammed reports it even if the selection fails.
    sourceProgrammed_ = true;
    selectSource(source, status);
    waitWhileBusy(status);
  }
  // The onboard source is not waited for, nor is a loop that was left running.
  if ((first || restart) && source == kPLLSourceClk100) waitForState(kLocked, true, 1_s, status);
  if (status.isFatal()) return;

  refreshAndReport(status);
  // A lost lock alone has just been reported as kPLLUnlocked, and becomes a lock timeout here.
  // With kFaultBit3 beside it the values differ, and kPLLFaultBit3 stands.
  if (latchedFaults_ == kLockLost) {
    releaseStatus2(status);
    setTStatus2(status, kPLLLockTimeout, {origins_.file, origins_.notLocked});
  }
  if (status.isFatal()) return;

  ++userCount_;
  currentSource_ = source;
  writeCommand(kAcquired, status);
}

void tModulePLL::release(tStatus2& status) {
  const tLockGuard guard(configurationLock_, status);
  // A release without a user is ignored, which keeps the count from wrapping below zero.
  if (!guard || userCount_ == 0) return;
  if (--userCount_ == 0) runMerged(status, [&](tStatus2& step) { writeCommand(kReleased, step); });
}

void tModulePLL::configure(u32 setting, tStatus2& status) {
  if (status.isFatal()) return;
  if (!configured_ || setting != setting_) {
    waitWhileBusy(status);
    writeSetting(setting, status);
    writeCommand(kApplySetting, status);
    noteSetting(setting, status);
  }
  // Done for an unchanged setting too. The mask leaves a lost lock out of this report, since the
  // source may still have to be selected.
  waitWhileBusy(status, 5_s);
  refreshAndReport(status, kSettingFaults);
}

void tModulePLL::noteSetting(u32 setting, const tStatus2& status) {
  if (status.isFatal()) return;
  configured_ = true;
  setting_ = setting;
}

void tModulePLL::selectSource(u32 source, tStatus2& status) {
  waitWhileBusy(status);
  if (status.isFatal()) return;
  const tTranslator translateSource{kReferenceSelects, 0, origins_.badSource};
  writeReferenceSelect(translateSource(source, status), status);
  writeCommand(kApplySource, status);
}

u32 tModulePLL::getSetting(const tOrigin& origin, tStatus2& status) {
  const tLockGuard guard(configurationLock_, status);
  if (guard && !configured_) setTStatus2(status, kBadState, origin);
  return status.isFatal() ? 0 : setting_;
}

bool tModulePLL::takeSourceProgrammed(tStatus2& status) {
  const tLockGuard guard(configurationLock_, status);
  // Reading clears the flag, so one selection is answered with true once. If the lock fails, the
  // flag is kept.
  return guard && std::exchange(sourceProgrammed_, false);
}

void tModulePLL::waitWhileBusy(tStatus2& status, tDuration limit) { waitForState(kBusy, false, limit, status); }

// Serves both waits: for kBusy to clear and for kLocked to set. Either one running out of time is
// kPLLLockTimeout.
void tModulePLL::waitForState(u32 bit, bool level, tDuration limit, tStatus2& status) {
  pollUntil({.limit = limit,
             .pause = sleeping(10),
             .onTimeout = kPLLLockTimeout,
             .verdict = tVerdict::kLastRead,
             .leaveOnError = true},
            status, [&] { return ((readState(status) & bit) != 0) == level; });
}

// ---- Faults

bool tModulePLL::latchFaults(tStatus2& status, u32 mask) {
  if (status.isFatal()) return false;
  const u32 faults = faultsOf(readState(status)) & mask;
  if (status.isFatal() || faults == 0) return false;
  // Latched before the acknowledging command, so that a failed write does not lose the fault.
  // State bits 2 and 3 together, 0x0C, become 0x180.
  latchedFaults_ |= faults;
  writeCommand(faults, status);
  return true;
}

void tModulePLL::reportFaults(tStatus2& status, u32 mask) const {
  // One fault is reported, in this order of precedence: kFaultBit4 together with kLockLost gives
  // kPLLFaultBit4.
  const u32 faults = latchedFaults_ & mask;
  if (faults & kFaultBit6) {
    setTStatus2(status, kPLLFaultBit6, {origins_.file, origins_.faultBit6});
  } else if (faults & kFaultBit4) {
    setTStatus2(status, kPLLFaultBit4, {origins_.file, origins_.faultBit4});
  } else if (faults & kFaultBit3) {
    setTStatus2(status, kPLLFaultBit3, {origins_.file, origins_.faultBit3});
  } else if (faults & (kLockLost | kFaultBit5)) {
    setTStatus2(status, kPLLUnlocked, {origins_.file, origins_.unlocked});
  }
}

void tModulePLL::refreshAndReport(tStatus2& status, u32 mask) {
  // Once a permanent fault is latched, the hardware is not read again here and the report comes
  // from the latch.
  if ((latchedFaults_ & kPermanentFaults) == 0) latchFaults(status, mask);
  reportFaults(status, mask);
}

/// Reports only a permanent fault, and answers whether there was any.
bool tModulePLL::forgetPassingFaults(tStatus2& status) {
  if (status.isFatal()) return false;
  latchFaults(status);
  // fetch_and returns the value before masking, so the answer also counts the faults just dropped.
  const u32 faults = latchedFaults_.fetch_and(kPermanentFaults);
  reportFaults(status);
  return faults != 0;
}

// ---- Observers

void tModulePLL::addObserver(iModulePLLObserver* observer, tStatus2& status) {
  const tLockGuard guard(observerLock_, status);
  observers_.append(observer, status, {origins_.file, __LINE__});
}

void tModulePLL::removeAllObservers(tStatus2& status) {
  const tLockGuard guard(observerLock_, status);
  if (guard) observers_.clear();
}

u32 tModulePLL::handleInterrupt(const u16* statusWords, tStatus2& status) {
  if (status.isFatal() || (*statusWords >> interruptBit_ & 1) == 0) return 0;
  latchFaults(status);
  if (status.isFatal()) return 0;

  // A separate status carries the fault to the observers, so a PLL fault does not become a failure
  // of the interrupt handling itself.
  tStatus2 faults;
  refreshAndReport(faults);
  // Observers are called with this lock held, the same one that adding and removing observers
  // takes.
  const tLockGuard guard(observerLock_);
  for (iModulePLLObserver* observer : observers_) observer->pllFault(faults);
  return 1;
}

// ---- tPLLUse

void tPLLUse::acquire(u32 source, u32 setting, tStatus2& status) {
  if (status.isFatal()) return;
  // The old acquisition is given up first, so one use is not counted twice. If the new one fails,
  // nothing is held.
  release(status);
  pll_.acquire(source, setting, status);
  held_ = status.isNotFatal();
}

void tPLLUse::release(tStatus2& status) {
  // The flag is cleared before the release is tried, so a second call does nothing even if the
  // first one failed.
  if (std::exchange(held_, false)) runMerged(status, [&](tStatus2& step) { pll_.release(step); });
}

}  // namespace nQelPellam100
