#pragma once

#include <qel/broker/guid.h>

#include <array>

#include "frame/sync.h"

namespace nQelPellam100 {

struct tAccessoryEvent {
  // For user mode, which may also queue codes of its own.
  static constexpr u32 kPlugged = 0;
  static constexpr u32 kPulled = 1;
  // For the checking thread.
  static constexpr u32 kLineActive = 10;
  static constexpr u32 kLineInactive = 11;
  static constexpr u32 kStop = 12;

  u32 type = kPlugged;
  tGUID deviceGUID{};
  u8 retryCount = 0;  // how often the thread has posted it again
};

/// A ring of events, at most one for each device, with an optional event object that wakes its reader. It neither
/// waits nor allocates, so the interrupt path can post.
class tKernelEventQueue {
 public:
  static constexpr u32 kCapacity = 34;

  explicit tKernelEventQueue(tStatus2& status) : lock_(status) {}

  /// A fresh event replaces the pending one of its device in place, a repeated one yields to it. An event that finds
  /// the ring full is logged and dropped. The event object is set in every case.
  void push(const tAccessoryEvent& event, tStatus2& status);
  /// False, with `event` untouched, when none is pending. Resets the event object once the ring is empty.
  bool popFront(tAccessoryEvent& event, tStatus2& status);
  /// Leaves the event object as it is.
  void clear(tStatus2& status);

  /// Takes over an event object, open or not, and closes the former one.
  void replaceWakeEvent(tEvent event, tStatus2& status);
  /// Only for an owner that never replaces the event object while it waits.
  bool wait(tStatus2& status) const { return wakeEvent_.wait(kWaitForever, status); }

 private:
  tAccessoryEvent& pending(u32 position) { return records_[(head_ + position) % kCapacity]; }
  void mergeOrAppend(const tAccessoryEvent& event);

  tSpinLock lock_;
  std::array<tAccessoryEvent, kCapacity> records_;
  u32 head_ = 0;
  u32 count_ = 0;
  tEvent wakeEvent_;
};

}  // namespace nQelPellam100
