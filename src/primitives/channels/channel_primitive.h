#pragma once

#include <qel/acquisition/scheduler_action.h>
#include <qel/krx9/hardware_events.h>

#include "primitives/primitive.h"

namespace nQelPellam100 {

/// The channels of one module or engine, as their supervisor and the event notifier see them. Each family's class adds
/// a `setChannelSettings(record, status)` for its own record.
class iChannelPrimitive : public iTaskSteps {
 public:
  /// Wakes every step that waits for a command, as if the command had completed.
  virtual void signalEvents(tStatus2& status) = 0;

  /// Halts the channels without waiting; may be called on the interrupt path.
  virtual void abort(tStatus2& status) = 0;

  /// Where the channels' counted events go; null for nowhere.
  virtual void setCountedEventListener(iSchedulerAction* listener, tStatus2& status) = 0;

  // Who hears that an abort is complete, on the families that report it.
  virtual void setListener(iHardwareEventObserver*, tStatus2&) {}
  virtual void clearListener(tStatus2&) {}
};

}  // namespace nQelPellam100
