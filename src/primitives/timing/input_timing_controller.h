#pragma once

#include "frame/timer.h"
#include "primitives/fifo/fifo_adapter.h"
#include "primitives/primitive.h"
#include "primitives/timing/ai_translator.h"
#include "primitives/timing/in_timer_sequences.h"
#include "primitives/timing/input_interrupt_controller.h"
#include "primitives/timing/pll_observer_adapter.h"
#include "primitives/timing/source_binding.h"
#include "settings/records/input_timing_data.h"

namespace nQelPellam100 {

class tBrdServices;

/// Runs an acquisition on the timing controller's input timer, and takes the module's FIFO adapter, its companion,
/// through the task with it. Listeners are in the dispatcher from commit to uncommit, and their sources are enabled
/// from arm to disarm. `abortWait` may come from any thread; `stop` also from the interrupt path.
class tKRX9InputTimingControllerPrimitive : public iInputInterruptController,
                                            public iTaskSteps,
                                            public iTimingSignalRecordOwner,
                                            public iTimingSignalConfigurable {
 public:
  /// Resets the timer. Everything given must outlive the controller; the PLL may be null.
  tKRX9InputTimingControllerPrimitive(tInTimerHandle& timer, tKRX9AITranslator& translator,
                                      tInterruptSourceDispatcher& dispatcher, iFIFOAdapter& companion,
                                      iPLLPrimitive* pll, tStatus2& status);

  void registerPLLObserver(iEventNotifierAdapter* observer, tStatus2& status) {
    pll_.registerObserver(observer, status);
  }
  /// With a map, commit raises bit 0 of its register 0x16.
  void setBoardServices(tBrdServices* boardServices) { boardServices_ = boardServices; }

  void setSource9Listener(iInterruptListener* listener, tStatus2& status) override;
  void clearSource9Listener(tStatus2& status) override;
  bool hasSource9Fired() const override { return countDone_.hasFired(); }
  void setSource12Observer(iInterruptListener* observer, tStatus2& status) override;
  void clearSource12Observer(tStatus2& status) override;
  void setSource12Action(iSchedulerAction* action, u32 parameter, tStatus2& status) override;
  void setAISource13Observer(iInterruptListener* observer, tStatus2& status) override;
  void clearAISource13Observer(tStatus2& status) override;
  void setAISource13Action(iSchedulerAction* action, tStatus2& status) override;
  void setSource14Listener(iInterruptListener* listener, tStatus2& status) override;
  void clearSource14Listener(tStatus2& status) override;
  i32 getStatusBit11Error() const override { return translator_.getStatusBit11Error(); }
  void setAISource8Listener(iInterruptListener* listener, tStatus2& status) override;
  void clearAISource8Listener(tStatus2& status) override;
  i32 getStatusBit15Error() const override { return translator_.getStatusBit15Error(); }
  iEventNotifierAdapter* getPLLObserver() const override { return pll_.getObserver(); }
  bool waitForAcquisitionStart(u32 timeoutMs, u64& count, tStatus2& status) override;
  void setWaitTimeoutIsError(bool isError, tStatus2& status) override;

  void setTimingSettings(const tInputTimingData& settings, tStatus2& status);
  /// A failed commit ends with `uncommit`, a failed arm with `disarm`; a subclass's are the ones that run.
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  /// In a software-timed task each call converts one point.
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  /// Stops and disarms, and arms again with an empty FIFO.
  void rearm(tStatus2& status);
  /// Changes the sample period of a running task. Answers the posting read.
  u32 setCountRegister(u32 period, tStatus2& status);
  /// Reports the gravest error that the timer has latched.
  void checkErrors(tStatus2& status);
  iFIFOAdapter& getCompanionEngine() const { return companion_; }
  u64 readAcquiredCount(tStatus2& status);
  /// Whether the task takes a finite number of samples.
  bool isInStateTwo() const;

  // A stopwatch, by which on-demand reads keep their conversions apart.
  void startTimeout(tDuration timeout, tStatus2& status);
  bool isTimeoutPending(tStatus2& status);

  /// Ends `waitForAcquisitionStart` with kOperationStopped, also the later ones up to the next commit.
  void abortWait(tStatus2& status);

  tInputTimingSignals& getTimingSignals() override { return signals_; }
  void setSignalOptionBit(bool set, tStatus2& status) override;
  u32 setSignalOptionFields(u32 a, u32 b, u32 c, u32 d, tStatus2& status) override;

 private:
  void program(tStatus2& status);
  void programClocks(tStatus2& status);
  void programSoftwareStart(tStatus2& status);
  void programTriggers(tStatus2& status);
  void installBindings(tStatus2& status);
  void enableSources(tStatus2& status);
  void quiesceSources(tStatus2& status);

  /// The timer must not be armed before the task starts, or an early trigger would start the run.
  bool armsAtStart() const { return settings_.softwareTimed == 0 && signals_.signalB.terminal != 0; }
  /// The reference sample is then the first one clocked after the trigger.
  bool waitsForClockAfterTrigger() const { return referenceMode_ && settings_.word14 != 0; }

  tInTimerHandle& handle_;
  tKRX9AITranslator& translator_;
  iFIFOAdapter& companion_;
  tBrdServices* boardServices_ = nullptr;

  tInputTimingData settings_;
  tInputTimingSignals signals_;
  tInTimerConfiguration configuration_;

  tEvent runEvent_;
  tEvent triggerEvent_;
  tSourceBinding waitCountWrapped_;
  tSourceBinding scanOverrun_;
  tSourceBinding countDone_;
  tSourceBinding referenceTrigger_;
  tSourceBinding sampleClock_;
  tSourceBinding pointConverted_;
  tSourceBinding conversionOverrun_;

  bool countDoneEnabled_ = false;
  bool referenceMode_ = false;
  bool firstWaitDone_ = false;
  std::atomic<bool> waitTimeoutIsError_ = false;
  std::atomic<bool> aborted_ = false;
  tPreciseTimer stopwatch_;
  tPLLSubscription pll_;
};

}  // namespace nQelPellam100
