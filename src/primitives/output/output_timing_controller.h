#pragma once

#include "primitives/output/output_fifo.h"
#include "primitives/primitive.h"
#include "primitives/timing/pll_observer_adapter.h"

namespace nQelPellam100 {

class tBusInterface;

/// The routes into the output timer. The router stores them, and the controller's commit checks and programs them.
struct tOutputTimingSignals {
  tTimingSignal signal0;
  tTimingSignal signal1;  // the start trigger
  tTimingSignal signal2;  // what the update interval counts
  tTimingSignal signal3;  // the update clock
};

/// Runs a generation on the timing controller's output timer, and takes the FIFO through the task with it. The
/// interrupt sources are enabled from start to stop. `stop` may also come from the interrupt path.
class tKRX9OutputTimingControllerPrimitive final : public iTaskSteps {
 public:
  /// Resets the engine's caches and the timer. Everything given must outlive the controller; the PLL may be null.
  tKRX9OutputTimingControllerPrimitive(tOutTimerHandle& timer, tKRX9AOTranslator& translator,
                                       tKRX9OutputFIFOPrimitive& fifo, tInterruptSourceDispatcher& dispatcher,
                                       tBusInterface& busInterface, iPLLPrimitive* pll, tStatus2& status);
  ~tKRX9OutputTimingControllerPrimitive() override { fifo_.attachSettings(nullptr); }

  void registerPLLObserver(iEventNotifierAdapter* observer, tStatus2& status) {
    pll_.registerObserver(observer, status);
  }
  iEventNotifierAdapter* getPLLObserver() const { return pll_.getObserver(); }
  tKRX9OutputFIFOPrimitive& getFIFO() const { return fifo_; }

  void setTimingSettings(const tOutputTimingData& settings, tStatus2& status);
  void setTimingSignals(const tOutputTimingSignals& signals, tStatus2& status);
  /// Whether the generation ends by itself.
  bool isWord4ClearAndWord8One() const { return settings_.updateSource == 0 && settings_.word8 == 1; }
  bool isWord13Set() const { return settings_.word13 == 1; }

  /// A failed commit ends with `uncommit`.
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  /// A software update, once the DACs are idle; kOutputUnderflow when they stay busy.
  void waitIdleThenStrobe(tStatus2& status);
  void setOutputOption(bool set, tStatus2& status);
  /// Changes the update period of a running task.
  void setUpdateDivisor(u32 divisor, tStatus2& status);
  /// Read from the counters between arm and stop; after that, what the stop found.
  u64 getGeneratedCount(tStatus2& status);

  // Both answer their last posting read.
  u32 setBusInterfaceAndCount(u32 count, tStatus2& status);
  u32 stopWithBusInterface(tStatus2& status);

  bool isStatusBit21Set(tStatus2& status);
  bool isStatusBit23Set(tStatus2& status);
  /// An update came too early, which `getStatusBit11Error` has the code for.
  bool isStatusBit25Set(tStatus2& status);
  i32 getStatusBit11Error() const { return translator_.getStatusBit11Error(); }

  // Source 10: the generation is done.
  void setSource10Listener(iInterruptListener* listener, tStatus2& status) { done_.setListener(listener, status); }
  void clearSource10Listener(tStatus2& status) { done_.setListener(nullptr, status); }
  bool hasSource10Fired() const { return done_.hasFired(); }

  // Source 12: an update. It is listened to while it has an observer or an action.
  void setSource12Observer(iInterruptListener* observer, tStatus2& status);
  void clearSource12Observer(tStatus2& status) { setSource12Observer(nullptr, status); }
  /// The action hears of the FIFO's source too, unless the task runs from the FIFO.
  void setSchedulerAction(iSchedulerAction* action, tStatus2& status);
  void enableSource12(tStatus2& status) { update_.enableOnce(status); }
  void disableSource12(tStatus2& status) { update_.quiesce(status); }
  /// Answers the posting read.
  u32 acknowledgeSource12(tStatus2& status);

  // Two places that mark the controller as watched. Null, or a second holder, is kBadState.
  void setEventObserver(iInterruptListener* observer, tStatus2& status) { claim(eventObserver_, observer, status); }
  void clearEventObserver(tStatus2& status) { vacate(eventObserver_, status); }
  void setSecondPeerLink(iInterruptListener* peer, tStatus2& status) { claim(secondPeer_, peer, status); }
  void clearSecondPeerLink(tStatus2& status) { vacate(secondPeer_, status); }

 private:
  /// A binding that knows whether its source is enabled.
  class tTrackedSource : public tSourceBinding {
   public:
    using tSourceBinding::tSourceBinding;
    void enableOnce(tStatus2& status);
    void quiesce(tStatus2& status);

   private:
    std::atomic<bool> enabled_ = false;
  };

  static void claim(iInterruptListener*& place, iInterruptListener* holder, tStatus2& status);
  static void vacate(iInterruptListener*& place, const tStatus2& status);

  bool runsFromFIFO() const { return settings_.word14 != 0; }
  void program(tStatus2& status);
  void programClock(tStatus2& status);
  void preloadDACs(tStatus2& status);
  void waitUntilIdle(tStatus2& status);
  u64 readGeneratedCount(tStatus2& status);

  tOutTimerHandle& handle_;
  tOutTimer& timer_;
  tKRX9AOTranslator& translator_;
  tKRX9OutputFIFOPrimitive& fifo_;
  tBusInterface& busInterface_;
  tOutputTimingData settings_;
  tOutputTimingSignals signals_;

  tTrackedSource done_;
  tTrackedSource update_;
  bool hasAction_ = false;
  iInterruptListener* eventObserver_ = nullptr;
  iInterruptListener* secondPeer_ = nullptr;

  std::atomic<u64> generatedCount_ = 0;
  std::atomic<bool> countIsStale_ = true;
  tPLLSubscription pll_;
};

}  // namespace nQelPellam100
