#pragma once

#include "model/controller/input_timer.h"

namespace model {

// The timing engine in Gorsk's FPGA. It can be armed only while it runs, that is, from the end of a reset. Unless
// triggered once, it waits for another start after each count. Assumed: register 0x38 holds the sample period.
class tGorskTimingEngine : public tInputTimer {
 public:
  static constexpr u32 kOverrun = bit(12);

  tGorskTimingEngine(tBoard& board, tEndpoint& endpoint);

  u32 selectedClock() const { return clock_; }

  tInterruptSources interrupts;

 private:
  void raise(u32 sources) override { interrupts.raise(sources); }
  bool pushesStatus() const override { return field(signalOptions_, 1, 0) != 0; }

  void command(u32 value);
  void selectClock(u32 value);

  bool running_ = false;
  u32 clock_ = 0;
  bool switched_ = false;
  bool loaded_ = false;
  u32 triggerSelect_ = 0;
  u32 signalOptions_ = 0;
  tTimer switching_{schedule()};
};

}  // namespace model
