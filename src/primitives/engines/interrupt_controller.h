#pragma once

#include "primitives/timing/input_interrupt_controller.h"
#include "primitives/timing/source_binding.h"

namespace nQelPellam100 {

/// The numbers that the events of a timing engine have in its dispatcher.
struct tTimingEngineSources {
  u32 countExpired;
  u32 sampleClock;
  u32 overrun;
  u32 referenceTrigger;
  u32 waitCounterWrapped;
};

/// The interrupt side of a timing engine in a module's FPGA. The engine takes it through the task's steps. The
/// operations carry the numbers that the same events have in the timing controller.
class tVibrexInputInterruptControllerPrimitive final : public iInputInterruptController {
 public:
  tVibrexInputInterruptControllerPrimitive(tInterruptSourceDispatcher& dispatcher, const tTimingEngineSources& sources,
                                           tStatus2& status);

  void setSource9Listener(iInterruptListener* listener, tStatus2& status) override;
  void clearSource9Listener(tStatus2& status) override { setSource9Listener(nullptr, status); }
  bool hasSource9Fired() const override { return countExpired_.hasFired(); }

  void setSource12Observer(iInterruptListener* observer, tStatus2& status) override;
  void clearSource12Observer(tStatus2& status) override { setSource12Observer(nullptr, status); }
  /// The action always gets the parameter 0.
  void setSource12Action(iSchedulerAction* action, u32 parameter, tStatus2& status) override;

  // These engines do not tell when a point has been converted: kNotSupported, except for a null action.
  void setAISource13Observer(iInterruptListener*, tStatus2& status) override;
  void clearAISource13Observer(tStatus2& status) override;
  void setAISource13Action(iSchedulerAction* action, tStatus2& status) override;

  void setSource14Listener(iInterruptListener* listener, tStatus2& status) override;
  void clearSource14Listener(tStatus2& status) override { setSource14Listener(nullptr, status); }
  i32 getStatusBit11Error() const override;

  // Nor have they an interrupt for an overrun scan, so this listener would never be called.
  void setAISource8Listener(iInterruptListener*, tStatus2&) override {}
  void clearAISource8Listener(tStatus2&) override {}
  i32 getStatusBit15Error() const override;

  iHardwareEventNotifier* getPLLObserver() const override { return notifier_; }

  /// Leaves the count to the engine.
  bool waitForAcquisitionStart(u32 timeoutMs, u64& count, tStatus2& status) override;
  /// Setting it also ends a wait, which then answers true.
  void setWaitTimeoutIsError(bool isError, tStatus2& status) override;

  // The rest is for the engine.
  void setNotifier(iHardwareEventNotifier* notifier) { notifier_ = notifier; }
  void setExpectsReferenceTrigger(bool expects) { expectsReferenceTrigger_ = expects; }
  void wakeWaiter() const { referenceEvent_.signal(); }

  void commit(tStatus2& status);
  void arm(tStatus2& status);
  void disarm(tStatus2& status);
  /// Forgets the expected reference trigger and every client but the listener of source 9.
  void uncommit(tStatus2& status);

  // How often each has happened since `arm`.
  u32 getCountExpiries() const { return countExpired_.getCallCount(); }
  u32 getWaitCounterWraps() const { return waitCounterWrapped_.getCallCount(); }
  u32 getReferenceTriggers() const { return referenceTrigger_.getCallCount(); }

 private:
  tEvent referenceEvent_;
  tSourceBinding countExpired_;
  tSourceBinding sampleClock_;
  tSourceBinding overrun_;
  tSourceBinding referenceTrigger_;
  tSourceBinding waitCounterWrapped_;
  iHardwareEventNotifier* notifier_ = nullptr;
  bool armed_ = false;
  bool expectsReferenceTrigger_ = false;
  std::atomic<bool> overflowed_ = false;
};

}  // namespace nQelPellam100
