#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "model/controller/interrupt_sources.h"
#include "model/controller/stream_circuit.h"

namespace model {

// How a module FPGA supplies the samples that the timing controller clocks.
struct tSampleSource {
  // Puts one value for each channel into the module's FIFO; false when the converters do not run.
  std::function<bool()> convertPoint;
  // The FIFO's oldest value, if any.
  std::function<std::optional<u32>()> pop;
  // The module's circuit, which drains the FIFO while it streams.
  tStreamCircuit* circuit = nullptr;
};

// The timing controller's analog-input engine with its timer. It converts nothing unless the driver has armed the
// timer; a stop disarms it. Its base is the controller's.
class tAnalogInput : public tDevice {
 public:
  // Assumed: the timer counts a 100 MHz clock.
  static constexpr tTime kTick = 10ns;

  // The error bits of the timer's status.
  static constexpr u32 kOverflow = bit(10);
  static constexpr u32 kConversionOverrun = bit(11);
  static constexpr u32 kScanOverrun = bit(15);

  // The run states; their numbering is assumed.
  enum tState : u32 { kIdle, kWaitingForStart, kPretrigger, kWaitingForReference, kCounting, kDone };

  tAnalogInput(tBoard& board, tEndpoint& endpoint, tInterruptSources& interrupts);

  void connect(tSampleSource source) { source_ = std::move(source); }
  // That of the connected module.
  tStreamCircuit& streamCircuit() const { return *source_.circuit; }

  // The signals from outside. Each is ignored unless the run is ready for it.
  void startTrigger();
  void referenceTrigger();
  // The timer makes these itself when the driver has armed its first stage.
  void sampleClock();

  // Latches errors until the timer is armed again, and raises the sources of those that have one.
  void fail(u32 errors);

  bool isArmed() const { return state_ != kIdle; }
  tState state() const { return state_; }

  // The up-counter of the samples that wait for the reference trigger.
  u32 waitCount = 0;
  // What reads of the engine's own data register deliver.
  std::deque<u32> engineFifo;

 private:
  void command(u32 value);
  void arm(bool ownClock);
  void scheduleClock(u32 ticksLessOne);
  void convert();
  void count();
  u32 popEngineFifo();
  bool isRunning() const { return state_ >= kPretrigger && state_ <= kCounting; }

  tEndpoint& endpoint_;
  tInterruptSources& interrupts_;
  tSampleSource source_;

  u32 mode_ = 0;
  u32 delay_ = 0;
  u32 period_ = 0;
  u32 totalCount_ = 0;
  u32 pretriggerCount_ = 0;
  u32 options_ = 0;

  tState state_ = kIdle;
  bool ownClock_ = false;
  u32 remaining_ = 0;
  u32 errors_ = 0;
  tTimer clock_{schedule()};
};

}  // namespace model
