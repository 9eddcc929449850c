#pragma once

#include <qel/acquisition/scheduler_action.h>
#include <qel/krx9/hardware_events.h>

#include "bus/interrupts/handlers.h"

namespace nQelPellam100 {

/// The events of one input timing engine, the timing controller's or a module FPGA's. Sources have the timing
/// controller's numbers. Listeners and actions are not owned, and must be set before the engine is committed.
class iInputInterruptController {
 public:
  virtual ~iInputInterruptController() = default;

  // The sample count has run out.
  virtual void setSource9Listener(iInterruptListener* listener, tStatus2& status) = 0;
  virtual void clearSource9Listener(tStatus2& status) = 0;
  virtual bool hasSource9Fired() const = 0;

  // A sample clock.
  virtual void setSource12Observer(iInterruptListener* observer, tStatus2& status) = 0;
  virtual void clearSource12Observer(tStatus2& status) = 0;
  virtual void setSource12Action(iSchedulerAction* action, u32 parameter, tStatus2& status) = 0;

  // A point has been converted.
  virtual void setAISource13Observer(iInterruptListener* observer, tStatus2& status) = 0;
  virtual void clearAISource13Observer(tStatus2& status) = 0;
  virtual void setAISource13Action(iSchedulerAction* action, tStatus2& status) = 0;

  // A sample clock came too early, and the code for that.
  virtual void setSource14Listener(iInterruptListener* listener, tStatus2& status) = 0;
  virtual void clearSource14Listener(tStatus2& status) = 0;
  virtual i32 getStatusBit11Error() const = 0;

  // A scan was overrun, and the code for that.
  virtual void setAISource8Listener(iInterruptListener* listener, tStatus2& status) = 0;
  virtual void clearAISource8Listener(tStatus2& status) = 0;
  virtual i32 getStatusBit15Error() const = 0;

  /// The driver's notifier, which tells a transfer of PLL and other faults; null until the driver has given one.
  virtual iHardwareEventNotifier* getPLLObserver() const = 0;

  /// Waits for the reference trigger, and answers the number of samples before it. False when it did not come.
  virtual bool waitForAcquisitionStart(u32 timeoutMs, u64& count, tStatus2& status) = 0;
  /// Set after an overflow: that wait then ends with kFIFOOverflow instead of running out quietly.
  virtual void setWaitTimeoutIsError(bool isError, tStatus2& status) = 0;
};

/// How an engine announces its events to a single-point transfer.
class iTimingSignalConfigurable {
 public:
  /// The codes that `setSignalOptionFields` takes.
  enum tOption : u32 { kOff = 0, kPushStatus = 1, kPushStatusAndInterrupt = 2 };

  virtual ~iTimingSignalConfigurable() = default;

  virtual void setSignalOptionBit(bool set, tStatus2& status) = 0;
  /// The first code is for the sample clock, the others for the three errors. Answers the posting read.
  virtual u32 setSignalOptionFields(u32 a, u32 b, u32 c, u32 d, tStatus2& status) = 0;
};

}  // namespace nQelPellam100
