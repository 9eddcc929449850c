#pragma once

#include <deque>

#include "model/controller/interrupt_sources.h"

namespace model {

// The interrupt sources of the timing controller's engines, and the command registers that govern them. The engines'
// own models raise their events here.
class tControllerInterrupts : public tDevice {
 public:
  static constexpr u32 kCounters = 4;

  tControllerInterrupts(tBoard& board, tEndpoint& endpoint);

  tInterruptSources analogInput;
  tInterruptSources outputTimer;
  // The driver never writes the enables of these, so they are on from power-up.
  std::deque<tInterruptSources> counters;
  tInterruptSources general;
};

}  // namespace model
