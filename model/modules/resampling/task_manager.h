#pragma once

#include <functional>

#include "model/controller/interrupt_sources.h"

namespace model {

// The task manager of one resampling timing engine: the commands of its channels, its sample counters and its
// interrupts. It clocks nothing until the driver has committed channels, loaded and armed it, and it has been started.
class tTaskManager : public tDevice {
 public:
  // The sources of the engine's status word. The first four are also the bits of the commands that they complete.
  static constexpr u32 kCommit = bit(0);
  static constexpr u32 kReset = bit(1);
  static constexpr u32 kStop = bit(2);
  static constexpr u32 kUncommit = bit(3);
  static constexpr u32 kCountDone = bit(4);
  static constexpr u32 kReferenceTrigger = bit(6);
  static constexpr u32 kSampleClock = bit(7);
  static constexpr u32 kWaitCountWrapped = bit(8);
  static constexpr u32 kFifoError = bit(9);
  static constexpr u32 kLatchedFifoError = bit(10);
  static constexpr u32 kSecondCountedEvent = bit(12);
  static constexpr u32 kEngineError = bit(13);

  enum tState : u32 { kIdle, kWaitingForStart, kPretrigger, kWaitingForReference, kCounting, kDone };

  // The engine's status word is the module's word `engine + 1`.
  tTaskManager(tBoard& board, u32 base, tEndpoint& endpoint, u32 engine);

  // What happens at each sample clock; it is told the committed channels, and the number of the point since then.
  void onSampleClock(std::function<void(u32 channels, u32 point)> action) { onSampleClock_ = std::move(action); }

  // The signals from outside. Each is ignored unless the engine is ready for it.
  void synchronize();
  void startTrigger();
  void referenceTrigger();

  tInterruptSources interrupts;
  // Assumed: the timing words are not decoded.
  tTime samplePeriod = 1ms;
  tState state = kIdle;
  u32 remainingCount = 0;
  u32 waitCount = 0;

 private:
  void taskCommand(u32 commands);
  void engineCommand(u32 strobes);
  void sampleClock();
  void halt(tState next);

  std::function<void(u32, u32)> onSampleClock_;
  u32 channelMask_ = 0;
  u32 mode_ = 0;
  u32 totalCount_ = 0;
  u32 pretriggerCount_ = 0;

  u32 runningCommands_ = 0;
  u32 committedChannels_ = 0;
  u32 point_ = 0;
  bool stopped_ = true;  // until the reset command
  bool loaded_ = false;
  bool ready_ = false;
  tTimer commandTimer_{schedule()};
  tTimer clock_{schedule()};
};

}  // namespace model
