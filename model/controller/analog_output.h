#pragma once

#include <array>
#include <deque>
#include <iosfwd>
#include <vector>

#include "model/controller/interrupt_sources.h"

namespace model {

// One code as a DAC received it.
struct tDACCode {
  u32 channel;
  i16 code;

  friend bool operator==(const tDACCode&, const tDACCode&) = default;
  friend std::ostream& operator<<(std::ostream& out, const tDACCode& code);
};

// The timing controller's analog-output engine with its timer, its FIFO and the DACs behind it. Its clock runs only
// when the driver has loaded, armed and triggered the timer. Its base is the controller's.
class tAnalogOutput : public tDevice {
 public:
  // Assumed: the timer counts a 100 MHz clock.
  static constexpr tTime kTick = 10ns;

  // The error bits of the timer's status.
  static constexpr u32 kOverrun = bit(25);
  static constexpr u32 kUnderflow = bit(26);
  // Those of the pushed word.
  static constexpr u32 kWriteMissedUpdate = bit(2);
  static constexpr u32 kWriteLate = bit(3);

  enum tState { kIdle, kWaitingForStart, kRunning, kDone };

  tAnalogOutput(tBoard& board, tEndpoint& endpoint, tInterruptSources& interrupts);

  // The signals from outside. Each is ignored unless the run is ready for it.
  void startTrigger();
  // The timer makes these itself unless the driver has chosen an outside clock.
  void updateClock();

  tState state() const { return state_; }
  bool isEnabled(u32 channel) const { return (controls_.at(channel) & bit(6)) != 0; }
  size_t fifoLevel() const { return fifo_.size(); }
  // What the DACs have received since the last call, in order.
  std::vector<tDACCode> takeCodes();

  size_t fifoDepth = 8191;
  // The number of updates that software has strobed.
  u32 softwareUpdates = 0;
  // Shown in the timer's status until the next start command.
  u32 errors = 0;
  // Shown in every pushed word until the driver acknowledges them.
  u32 pushedErrors = 0;
  bool stuckBusy = false;
  bool stuckFull = false;

 private:
  u32 timerStatus() const;
  void command(u32 value);
  void setControl(u32 value);
  void scheduleClock(u32 ticksLessOne);
  bool drainScan();
  void count();
  void halt(tState state);

  tEndpoint& endpoint_;
  tInterruptSources& interrupts_;
  std::array<u8, 8> controls_{};
  std::vector<u32> sequence_;
  std::deque<i16> fifo_;
  std::vector<tDACCode> codes_;

  // The load registers.
  u32 delay_ = 0;
  u32 period_ = 0;
  u32 firstCount_ = 0;
  u32 repeatCount_ = 0;
  u32 iterations_ = 0;
  u32 control_ = 0;
  u16 listControl_ = 0;
  u32 options_ = 0;

  struct tCounters {
    u32 interval = 0;
    u32 samples = 0;
    u32 iterations = 0;
  } counters_, frozen_;

  tState state_ = kIdle;
  tTimer clock_{schedule()};
  tTimer busy_{schedule()};
};

}  // namespace model
