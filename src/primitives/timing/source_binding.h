#pragma once

#include <qel/acquisition/scheduler_action.h>

#include <atomic>

#include "bus/interrupts/source_dispatcher.h"
#include "frame/sync.h"
#include "primitives/member_listener.h"

namespace nQelPellam100 {

/// Ties one source of a dispatcher to those who wait for it. When the source fires, the listener is told, then the
/// scheduler action, then the event is signalled. With none of them, an installed binding just has the source counted.
class tSourceBinding {
 public:
  tSourceBinding(tInterruptSourceDispatcher& dispatcher, u32 source) : dispatcher_(dispatcher), source_(source) {}
  tSourceBinding(const tSourceBinding&) = delete;
  tSourceBinding& operator=(const tSourceBinding&) = delete;

  // Null clears. Nothing changes under an error.
  void setListener(iInterruptListener* listener, const tStatus2& status);
  void setAction(iSchedulerAction* action, u32 parameter, const tStatus2& status);
  bool hasClient() const { return listener_ != nullptr || action_ != nullptr; }

  // These are for a source that is not enabled.
  void setEvent(const tEvent* event) { event_ = event; }
  /// The source disables itself when it has fired.
  void setOneShot(bool oneShot) { oneShot_ = oneShot; }
  /// Another source, which is enabled afresh whenever this one fires.
  void setSuccessor(tSourceBinding* successor) { successor_ = successor; }
  /// Another source, whose events the action counts together with this one's.
  void countWith(u32 source) { partner_ = &dispatcher_.getSlot(source); }

  void install() { slot().setListeners(&first_, &second_); }
  /// Installed exactly while there is a listener or an action.
  void followClients() { hasClient() ? install() : remove(); }
  void remove() { slot().clearListeners(); }
  iInterruptListener* getFirstFace() { return &first_; }
  iInterruptListener* getSecondFace() { return &second_; }

  /// Forgets that the source has fired and how often, and has the action count from 0 again.
  void restart();
  /// Restarts, then enables.
  void enable(tStatus2& status);
  void disable(tStatus2& status) { dispatcher_.enableSource(source_, false, status); }
  void acknowledge(tStatus2& status) { dispatcher_.acknowledgeSource(source_, status); }
  /// Disables the source if the task has used it, and acknowledges it in any case.
  void quiesce(bool wasUsed, tStatus2& status);

  bool hasFired() const { return fired_; }
  u32 getCallCount() const { return slot().getFirstCallCount(); }

 private:
  tInterruptSourceSlot& slot() const { return dispatcher_.getSlot(source_); }
  void note() { fired_ = true; }
  void handle();

  tInterruptSourceDispatcher& dispatcher_;
  const u32 source_;
  tMemberListener<tSourceBinding, &tSourceBinding::note> first_{*this};
  tMemberListener<tSourceBinding, &tSourceBinding::handle> second_{*this};

  std::atomic<iInterruptListener*> listener_ = nullptr;
  std::atomic<iSchedulerAction*> action_ = nullptr;
  u32 actionParameter_ = 0;
  u64 actionCount_ = 0;
  const tEvent* event_ = nullptr;
  tSourceBinding* successor_ = nullptr;
  const tInterruptSourceSlot* partner_ = nullptr;
  bool oneShot_ = false;
  std::atomic<bool> fired_ = false;
};

}  // namespace nQelPellam100
