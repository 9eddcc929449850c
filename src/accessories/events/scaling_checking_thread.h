#pragma once

#include <qel/hrt/thread.h>

#include "accessories/events/device_map.h"
#include "accessories/events/kernel_event_queue.h"

namespace nQelPellam100 {

/// The module's only thread. It takes the detection events of all devices off the interrupt path, runs `checkDevice`
/// for each and passes it on to user mode. It runs while any device is registered.
///
/// Locks are taken in this order: the thread's, the device map's, then a manager's or those of its primitives (caching
/// EEPROM, communicator, change detection), and last a ring's.
class tAccScalingCheckingThread final : public iThread {
 public:
  // At load and unload.
  static void build();
  static void destroy();
  /// Ends a thread that is still running at unload, before the queue that it feeds is destroyed.
  static void shutDown();

  static void registerDevice(const tGUID& deviceGUID, tAccessoryManager* manager, tStatus2& status);
  /// Waits for a check that is under way; afterwards the thread no longer touches the device's manager.
  static void unregisterDevice(const tGUID& deviceGUID, tStatus2& status);
  /// Usable on the interrupt path. Events wait in the ring while the thread is not running.
  static void postEvent(const tAccessoryEvent& event, tStatus2& status);

  explicit tAccScalingCheckingThread(tStatus2& status);
  ~tAccScalingCheckingThread() override;

  i32 run() override;

 private:
  void process(tAccessoryEvent event);
  /// Discards the pending events and waits for the thread to end.
  void stop(tStatus2& status);
  void stopIfRunning();

  iThreadController* controller_ = nullptr;  // null unless the thread runs
  tStatus2 threadStatus_;
  tKernelEventQueue ring_;
  tDeviceGUIDMap deviceMap_;
  tMutex lock_;  // of registration, starting and stopping
};

}  // namespace nQelPellam100
