#pragma once

#include "frame/timer.h"
#include "primitives/engines/interrupt_controller.h"
#include "primitives/engines/trigger_settings.h"
#include "primitives/fifo/fifo_adapter.h"
#include "primitives/primitive.h"
#include "primitives/timing/acquired_count.h"
#include "settings/records/timing_engine_data.h"

namespace nQelPellam100 {

/// The plain data in which the kinds of timing engine differ.
struct tTimingEngineTraits {
  tTimingEngineSources sources;
  /// Where a wait that was told to stop reports it.
  tOrigin waitStopped;
};

/// The sample-clock and trigger engine in a module's FPGA, as supervisors, transfers and routables see every kind of
/// it. A kind programs its registers in the task's steps, which here report kNotSupported, and reads its counters.
class tBaseVibrexTimingEnginePrimitive : public iTaskSteps {
 public:
  // Both take effect at the next commit.
  virtual void setTimingSettings(const tVibrexTimingEngineData& settings, tStatus2& status);
  virtual void setTriggerSettings(const tVibrexTriggerSettings& settings, tStatus2& status);

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  /// From any thread: ends the waits for settling and for the reference trigger, now and until the next `arm`.
  virtual void requestStop(tStatus2& status);
  /// Whether the run ends by itself, so that the channels have to be halted when the count has run out.
  virtual bool needsTriggerListener() const;
  virtual u16 getEngineIndex() const { return 0; }
  /// For the engines that have an error bit which a read must watch.
  virtual void checkEngineError(tStatus2&) {}
  /// Null under an error.
  virtual iFIFOAdapter* getFifoAdapter(tStatus2& status);
  /// The number of samples acquired.
  virtual u64 getSamplePosition(tStatus2& status) = 0;
  virtual bool isTriggered(tStatus2& status);
  /// False when the trigger did not come; otherwise `position` is the number of samples before it.
  virtual bool waitForReferenceTrigger(u32 timeoutMs, u64& position, tStatus2& status);

  tVibrexInputInterruptControllerPrimitive& getInterruptController() { return interrupts_; }

  /// The driver's notifier, to which the engine's readers attach. Not owned.
  void setEventReporter(iHardwareEventNotifier* notifier, tStatus2& status);

 protected:
  /// The dispatcher and the adapter are not owned.
  tBaseVibrexTimingEnginePrimitive(const tTimingEngineTraits& traits, tInterruptSourceDispatcher& dispatcher,
                                   iFIFOAdapter& fifo, tStatus2& status);

  // One register read each.
  virtual u32 readEngineState(tStatus2& status) = 0;
  virtual u32 readRemainingCounter(tStatus2& status) = 0;
  virtual u32 readWaitCounter(tStatus2& status) = 0;

  /// The counters and the state that they belong to. The state is the register's, and still has to be translated.
  tAcquisitionProgress readProgress(tStatus2& status);

  void startSettleTimer(u32 microseconds, tStatus2& status);
  /// Returns at once when the timer was never started.
  void waitSettleTimer(tStatus2& status);
  void clearStopRequest() { stopRequested_ = false; }

  /// Whether the task starts by a command and not by a trigger.
  bool isStartedBySoftware() const;

  const tVibrexTimingEngineData& timing() const { return timing_; }
  const tVibrexTriggerSettings& triggers() const { return triggers_; }
  iFIFOAdapter& fifo() const { return fifo_; }

 private:
  tVibrexTimingEngineData timing_;
  tVibrexTriggerSettings triggers_;
  std::atomic<bool> stopRequested_ = false;
  tPreciseTimer settleTimer_;
  const tOrigin waitStopped_;
  iFIFOAdapter& fifo_;
  tVibrexInputInterruptControllerPrimitive interrupts_;
};

}  // namespace nQelPellam100
