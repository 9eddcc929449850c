#pragma once

#include <utility>

#include "bus/interrupts/handlers.h"
#include "frame/sync.h"

namespace nQelPellam100 {

/// Lets an on-demand read sleep until its point has been converted. There is one interrupt for the whole point, and
/// its values may still be on their way then, so only the first wait after `arm` sleeps.
class tSampleReadyEvent final : public iInterruptListener {
 public:
  tSampleReadyEvent() {
    tStatus2 opening;
    event_.open(opening);
  }

  /// False when there was no memory for the event.
  bool isOpen() const { return event_.isOpen(); }
  const tEvent& getEvent() const { return event_; }

  void arm() {
    waited_ = false;
    event_.reset();
  }

  /// False when it slept and was not woken.
  bool wait(u32 timeoutMs, tStatus2& status) { return std::exchange(waited_, true) || event_.wait(timeoutMs, status); }

  void onInterrupt() override { event_.signal(); }

 private:
  tEvent event_;
  bool waited_ = false;
};

}  // namespace nQelPellam100
