#pragma once

#include "primitives/clocks/pll.h"
#include "primitives/engines/timing_engine.h"
#include "primitives/timing/pll_observer_adapter.h"

namespace nQelPellam100 {

class tResampTEsTaskManagerRegMap;
class tResamplingVibrex_FIFOAdapterPrimitive;
class tResamplingVibrexChannelConfigPrimitive;

/// Serves the timing sources of one engine's status word; the channel primitive serves the rest of it.
class tResamplingVibrexTimingEngineInterruptDispatcher final : public tInterruptSourceDispatcher {
 public:
  explicit tResamplingVibrexTimingEngineInterruptDispatcher(tResampTEsTaskManagerRegMap& taskManager);
};

/// What a resampling timing engine works with. All of it outlives the engine.
struct tResamplingEngineParts {
  tResampTEsTaskManagerRegMap& taskManager;
  tResamplingVibrexTimingEngineInterruptDispatcher& dispatcher;
  tResamplingVibrex_FIFOAdapterPrimitive& fifo;
  tModulePLL& pll;
  tResamplingVibrexChannelConfigPrimitive& channels;
  u16 index;
};

/// One timing engine of a resampling module. It holds a use of the module's PLL while it is committed, and the driver
/// makes it an observer of that PLL.
class tResamplingVibrexTimingEnginePrimitive : public tBaseVibrexTimingEnginePrimitive,
                                               public iTimingSignalConfigurable,
                                               public iModulePLLObserver {
 public:
  tResamplingVibrexTimingEnginePrimitive(const tResamplingEngineParts& parts, tStatus2& status);

  void setTimingSettings(const tVibrexTimingEngineData& settings, tStatus2& status) override;

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  /// The engine runs until its channel primitive halts it.
  void stop(tStatus2&) override {}
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  u16 getEngineIndex() const override { return parts_.index; }
  u64 getSamplePosition(tStatus2& status) override;

  // The engine announces its events whatever a single-point transfer asks for.
  void setSignalOptionBit(bool, tStatus2&) override {}
  u32 setSignalOptionFields(u32, u32, u32, u32, tStatus2&) override { return 0; }

  /// Reaches the reporter only while the engine is armed.
  void pllFault(tStatus2& faults) override;

  /// The driver's notifier, or null. Readers attach to it, and it hears of the PLL's faults.
  void setEventReporter(iEventNotifierAdapter* reporter, tStatus2& status);

  tModulePLL& getPLL() const { return parts_.pll; }

 protected:
  // The two halves of `commit`. An engine that commits in its own way ends with `releasePLLIfFailed`.
  virtual void programTiming(tStatus2& status);
  virtual void programTrigger(tStatus2& status);
  void releasePLLIfFailed(const tStatus2& status);

 private:
  u32 readEngineState(tStatus2& status) override;
  u32 readRemainingCounter(tStatus2& status) override;
  u32 readWaitCounter(tStatus2& status) override;

  void programSoftwareTiming(tStatus2& status);
  void programHardwareTiming(tStatus2& status);
  bool synchronizesItself() const { return triggers().syncTerminal == tVibrexTriggerSettings::kSoftware; }

  const tResamplingEngineParts parts_;
  tPLLUse pllUse_;
  std::atomic<iErrorReporter*> reporter_ = nullptr;
  std::atomic<bool> armed_ = false;
};

}  // namespace nQelPellam100
