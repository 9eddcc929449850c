#pragma once

#include <atomic>

#include "frame/sequence.h"
#include "frame/sync.h"
#include "frame/timer.h"
#include "primitives/primitive.h"

namespace nQelPellam100 {

// The references of a module's PLL.
inline constexpr u32 kPLLSourceOnboard = 0;
inline constexpr u32 kPLLSourceClk100 = 11;  // the backplane's PXIe_CLK100
inline constexpr u32 kPLLSourceAny = 30;     // whichever is in use

/// The setting of the modules whose tasks do not bring one.
inline constexpr u32 kDefaultPLLSetting = 0x8D8;

constexpr u32 pllSourceFor(bool externalReference) { return externalReference ? kPLLSourceClk100 : kPLLSourceOnboard; }

/// Hears of every interrupt of a module's PLL, on the interrupt path and under the PLL's observer lock.
class iModulePLLObserver {
 public:
  virtual ~iModulePLLObserver() = default;
  /// `faults` holds the gravest latched fault, or success.
  virtual void pllFault(tStatus2& faults) = 0;
};

/// Where a PLL class records its errors.
struct tPLLOrigins {
  const char* file;
  u32 settingInUse;
  u32 sourceConflict;
  u32 notLocked;
  u32 faultBit6;
  u32 faultBit4;
  u32 faultBit3;
  u32 unlocked;
  tOrigin badSource;
};

/// The PLL behind a module FPGA's clocking-control block, shared by users that agree on its reference. A subclass
/// reaches the registers, and calls `switchOff` in its destructor.
class tModulePLL : public iHardwarePrimitive {
 public:
  // Faults are named by the command bits that acknowledge them.
  static constexpr u32 kAllFaults = 0xF80;
  /// Once latched these stay, and fail every `acquire`, until the device is opened again.
  static constexpr u32 kPermanentFaults = 0xA00;

  /// Programs the setting and the reference without waiting for lock. While there are users, another setting is
  /// kBadState.
  void initialize(u32 setting, u32 source, tStatus2& status);

  /// Counts a user once the PLL runs as asked, which may take seconds; a failure counts none. Another reference than
  /// that of the present users is kPropertyConflict.
  void acquire(u32 source, u32 setting, tStatus2& status);
  void release(tStatus2& status);
  u32 getUserCount() const { return userCount_; }

  /// Whether `acquire` has switched the reference since the last call.
  bool takeSourceProgrammed(tStatus2& status);

  /// kPLLLockTimeout when the PLL is still busy after `limit`.
  void waitWhileBusy(tStatus2& status, tDuration limit = 10_s);

  /// Moves the hardware's flags within `mask` into the latch; true when there were any.
  bool latchFaults(tStatus2& status, u32 mask = kAllFaults);
  /// Reports the gravest latched fault within `mask`.
  void reportFaults(tStatus2& status, u32 mask = kAllFaults) const;
  /// Both, except that the hardware is no longer asked after a permanent fault.
  void refreshAndReport(tStatus2& status, u32 mask = kAllFaults);

  /// Observers are not owned.
  void addObserver(iModulePLLObserver* observer, tStatus2& status);
  void removeAllObservers(tStatus2& status);

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 protected:
  /// `interruptBit` is a bit number in the first status word.
  tModulePLL(const tPLLOrigins& origins, u32 interruptBit, tStatus2& status);

  /// kBadState at `origin` while the PLL has never been programmed.
  u32 getSetting(const tOrigin& origin, tStatus2& status);
  void switchOff();

 private:
  virtual void writeCommand(u32 bits, tStatus2& status) = 0;
  virtual u32 readState(tStatus2& status) = 0;
  // The two fields of the configuration register, which is written only when it changes.
  virtual void writeSetting(u32 setting, tStatus2& status) = 0;
  virtual void writeReferenceSelect(u32 select, tStatus2& status) = 0;

  void configure(u32 setting, tStatus2& status);
  void noteSetting(u32 setting, const tStatus2& status);
  void selectSource(u32 source, tStatus2& status);
  bool forgetPassingFaults(tStatus2& status);
  void waitForState(u32 bit, bool level, tDuration limit, tStatus2& status);

  const tPLLOrigins& origins_;
  const u32 interruptBit_;

  tMutex configurationLock_;
  u32 currentSource_ = kPLLSourceAny;
  u32 setting_ = 0;
  bool configured_ = false;
  bool sourceProgrammed_ = false;
  std::atomic<u32> userCount_ = 0;
  std::atomic<u32> latchedFaults_ = 0;

  tSpinLock observerLock_;
  tSequence<iModulePLLObserver*> observers_;
};

/// One user's hold on a PLL. It is given back exactly once, however often a failed commit and the uncommit ask.
class tPLLUse {
 public:
  explicit tPLLUse(tModulePLL& pll) : pll_(pll) {}

  void acquire(u32 source, u32 setting, tStatus2& status);
  /// Acts whatever the status holds, and merges the outcome.
  void release(tStatus2& status);

  bool isHeld() const { return held_; }
  tModulePLL& getPLL() const { return pll_; }

 private:
  tModulePLL& pll_;
  bool held_ = false;
};

}  // namespace nQelPellam100
