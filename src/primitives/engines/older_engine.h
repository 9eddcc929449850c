#pragma once

#include "primitives/engines/timing_engine.h"

namespace nQelPellam100 {

class tSingleWriteReg;
class tTripleWriteRegs;
class tVibrex_TimingEngine;

/// Serves the older timing engine's status word, at byte 26 of the status block.
class tVibrexTimingEngineInterruptDispatcher final : public tInterruptSourceDispatcher {
 public:
  explicit tVibrexTimingEngineInterruptDispatcher(tVibrex_TimingEngine& registers);
};

/// The timing engine of the Gorsk modules. Commit leaves it coming out of a reset, and arm waits until it runs.
class tPXIe_VX_VibrexTimingEnginePrimitive final : public tBaseVibrexTimingEnginePrimitive,
                                                   public iTimingSignalConfigurable {
 public:
  /// The two small blocks are the module's at 0x30 and 0x90. Unless simulated, the engine is reset to its own clock.
  tPXIe_VX_VibrexTimingEnginePrimitive(tVibrex_TimingEngine& registers, tSingleWriteReg& pauseBlock,
                                       tTripleWriteRegs& rateBlock, tVibrexTimingEngineInterruptDispatcher& dispatcher,
                                       iFIFOAdapter& fifo, bool simulated, tStatus2& status);

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  void checkEngineError(tStatus2& status) override;
  u64 getSamplePosition(tStatus2& status) override;

  /// The engine has no such option.
  void setSignalOptionBit(bool, tStatus2&) override {}
  /// It has one field for all errors, which takes the last code.
  u32 setSignalOptionFields(u32 a, u32 b, u32 c, u32 d, tStatus2& status) override;

 private:
  enum class tClock : u32 { kExternal = 0, kOnboard = 1 };

  u32 readEngineState(tStatus2& status) override;
  u32 readRemainingCounter(tStatus2& status) override;
  u32 readWaitCounter(tStatus2& status) override;

  void resetEngine(tClock clock, bool wait, tStatus2& status);
  void selectClock(tClock clock, tStatus2& status);
  void setEngineEnables(tStatus2& status);
  void programTimingAndTriggers(tStatus2& status);
  void programSoftwareTiming(tStatus2& status);
  void programHardwareTiming(tStatus2& status);
  void programPauseTrigger(tStatus2& status);
  void programSampleClock(tStatus2& status);
  void waitUntilRunning(tStatus2& status);
  void armCounters(tStatus2& status);
  void waitForBusy(bool busy, tStatus2& status);
  bool isRunning(tStatus2& status);
  bool synchronizesItself() const { return triggers().syncTerminal == tVibrexTriggerSettings::kSoftware; }
  void checkEngineErrors(tStatus2& status);

  tVibrex_TimingEngine& registers_;
  tSingleWriteReg& pauseBlock_;
  tTripleWriteRegs& rateBlock_;
};

}  // namespace nQelPellam100
