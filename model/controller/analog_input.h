#pragma once

#include <deque>

#include "model/controller/input_timer.h"

namespace model {

// The timing controller's analog-input engine with its timer; a stop disarms it. Its base is the controller's.
class tAnalogInput : public tInputTimer {
 public:
  // The error bits of the timer's status.
  static constexpr u32 kOverflow = bit(10);
  static constexpr u32 kConversionOverrun = bit(11);
  static constexpr u32 kScanOverrun = bit(15);

  tAnalogInput(tBoard& board, tEndpoint& endpoint, tInterruptSources& interrupts);

  // Latches errors until the timer is armed again, and raises the sources of those that have one.
  void fail(u32 errors);

  // What reads of the engine's own data register deliver.
  std::deque<u32> engineFifo;

 private:
  void raise(u32 sources) override { interrupts_.raise(sources); }
  bool pushesStatus() const override { return field(options_, 7, 6) != 0; }

  void command(u32 value);
  u32 popEngineFifo();

  tInterruptSources& interrupts_;
  u32 options_ = 0;
  u32 errors_ = 0;
};

}  // namespace model
