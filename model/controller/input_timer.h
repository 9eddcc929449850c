#pragma once

#include <functional>
#include <optional>

#include "model/controller/interrupt_sources.h"
#include "model/controller/stream_circuit.h"

namespace model {

// How a module FPGA supplies the samples that a timer clocks.
struct tSampleSource {
  // Puts one value for each channel into the module's FIFO; false when the converters do not run.
  std::function<bool()> convertPoint;
  // The FIFO's oldest value, if any.
  std::function<std::optional<u32>()> pop;
  // The module's circuit, which drains the FIFO while it streams.
  tStreamCircuit* circuit = nullptr;
};

// The sample clock and counters that the timing controller's analog input and Gorsk's timing engine have in common,
// down to the mode bits and the interrupt sources 7, 9 and 11. Nothing is converted unless the driver has armed it.
class tInputTimer : public tDevice {
 public:
  // Assumed: the timer counts a 100 MHz clock.
  static constexpr tTime kTick = 10ns;

  // The run states; their numbering is assumed.
  enum tState : u32 { kIdle, kWaitingForStart, kPretrigger, kWaitingForReference, kCounting, kDone };

  void connect(tSampleSource source) { source_ = std::move(source); }
  // That of the connected module.
  tStreamCircuit& streamCircuit() const { return *source_.circuit; }

  // The signals from outside. Each is ignored unless the run is ready for it.
  void startTrigger();
  void referenceTrigger();
  // The timer makes these itself when it was armed with its own clock.
  void sampleClock();

  bool isArmed() const { return state_ != kIdle; }
  tState state() const { return state_; }

  // The up-counter of the samples that wait for the reference trigger.
  u32 waitCount = 0;

 protected:
  // Where the two differ.
  struct tDesign {
    u32 sampleClockedSource;
    u32 pointConvertedSource;  // 0 without one
    u32 statusPushChannel;
    // Where a run goes on after its count, unless that ends it.
    tState afterCount;
  };

  tInputTimer(tBoard& board, u32 base, tEndpoint& endpoint, const tDesign& design)
      : tDevice(board, base), endpoint_(endpoint), design_(design) {}

  virtual void raise(u32 sources) = 0;
  virtual bool pushesStatus() const = 0;

  void arm(bool ownClock);
  void stop();
  void convert();

  // The registers. All but the mode hold a number less one.
  u32 mode_ = 0;
  u32 delay_ = 0;
  u32 period_ = 0;
  u32 totalCount_ = 0;
  u32 pretriggerCount_ = 0;
  u32 remaining_ = 0;

 private:
  void scheduleClock(u32 ticksLessOne);
  void count();
  bool isRunning() const { return state_ >= kPretrigger && state_ <= kCounting; }

  tEndpoint& endpoint_;
  const tDesign design_;
  tSampleSource source_;
  tState state_ = kIdle;
  bool ownClock_ = false;
  tTimer clock_{schedule()};
};

}  // namespace model
