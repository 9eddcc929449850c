#pragma once

#include "bus/interrupts/source_dispatcher.h"

// The dispatchers of the timing controller's engines. Each has its place in the tKRX9InterruptDemultiplexer.
namespace nQelPellam100 {

class tAI;
class tBrdServices;
class tCounter;
class tInTimer;
class tOutTimer;

/// Sources 6, 7, 9 to 12 and 14.
class tKRX9InTimerInterruptDispatcher : public tInterruptSourceDispatcher {
 public:
  explicit tKRX9InTimerInterruptDispatcher(tInTimer& timer);

 protected:
  tKRX9InTimerInterruptDispatcher(tInTimer& timer, const tInterruptSourceTable& table);
};

/// The input timer's sources, then the engine's own: 8, 13 and 15.
class tKRX9AIInterruptDispatcher : public tKRX9InTimerInterruptDispatcher {
 public:
  explicit tKRX9AIInterruptDispatcher(tAI& engine);
};

/// Sources 9 to 15.
class tKRX9OutTimerInterruptDispatcher : public tInterruptSourceDispatcher {
 public:
  explicit tKRX9OutTimerInterruptDispatcher(tOutTimer& timer);
};

/// Sources 0 to 12. The counter resource enables them itself.
class tKRX9CounterInterruptDispatcher : public tInterruptSourceDispatcher {
 public:
  explicit tKRX9CounterInterruptDispatcher(tCounter& counter);
};

/// Sources 0 and 1. The PLL resource enables them itself.
class tKRX9GeneralInterruptDispatcher : public tInterruptSourceDispatcher {
 public:
  explicit tKRX9GeneralInterruptDispatcher(tBrdServices& boardServices);
};

}  // namespace nQelPellam100
