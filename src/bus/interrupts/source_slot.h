#pragma once

#include <atomic>

#include "bus/interrupts/handlers.h"

namespace nQelPellam100 {

/// The two listener places of one interrupt source. Each place counts the calls of its listener, and the timing
/// engines read those counts as event counters. Every operation is safe against the interrupt path.
class tInterruptSourceSlot {
 public:
  void setFirstListener(iInterruptListener* listener) { first_.listener = listener; }
  void setSecondListener(iInterruptListener* listener) { second_.listener = listener; }
  void setListeners(iInterruptListener* first, iInterruptListener* second) {
    setFirstListener(first);
    setSecondListener(second);
  }
  void clearListeners() { setListeners(nullptr, nullptr); }

  u32 getFirstCallCount() const { return first_.calls; }
  u32 getSecondCallCount() const { return second_.calls; }
  void resetCallCounts() {
    first_.calls = 0;
    second_.calls = 0;
  }

  void notifyFirstListener() { first_.notify(); }
  void notifySecondListener() { second_.notify(); }

 private:
  struct tPlace {
    std::atomic<iInterruptListener*> listener = nullptr;
    std::atomic<u32> calls = 0;

    void notify() {
      iInterruptListener* const current = listener;
      if (current == nullptr) return;
      ++calls;
      current->onInterrupt();
    }
  };

  tPlace first_;
  tPlace second_;
};

}  // namespace nQelPellam100
