#pragma once

#include "accessories/events/kernel_event_queue.h"

namespace nQelPellam100 {

/// The module's one queue of accessory events for user mode. Every operation first reports a failure of the queue's
/// construction, or of its socket's.
class tAccEventQueue {
 public:
  // At load and unload.
  static void build();
  static void destroy();
  static tStatus2& getConstructionStatus();

  static void push(const tAccessoryEvent& event, tStatus2& status);
  /// A default record when the queue is empty.
  static tAccessoryEvent pop(tStatus2& status);
  static void clear(tStatus2& status);

  /// The process's event, which each push sets and the pop of the last record resets.
  static void openUserEvent(u64 handle, tStatus2& status);
  static void closeUserEvent(tStatus2& status);
};

}  // namespace nQelPellam100
