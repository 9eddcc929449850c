#pragma once

#include "bus/engine_records.h"
#include "frame/status.h"

// The fixed register sequences of the input timer. They take no lock, and a failed one is not undone.
namespace nQelPellam100 {

/// What the timer is programmed from. Values are cut to their fields, and a count of 0 stands for 2^32.
struct tInTimerConfiguration {
  /// How a run ends.
  enum tMode : u32 { kCounted = 0, kReferenceTriggered = 1, kEndless = 2 };

  /// A clock divider: the ticks to its first pulse, and from one to the next.
  struct tStage {
    bool enabled = false;
    u32 delay = 0;
    u32 period = 0;
  };

  tStage stageA;
  tStage stageB;
  u32 stageBSource = 0;  // 0x08, bit 27

  u32 dividerEnable = 0;
  u16 divisor = 1;

  tMode mode = kEndless;
  u32 totalCount = 0;
  u32 pretriggerCount = 0;
  u32 continuous = 0;

  u32 clockSource = 0;
  u32 clockPolarity = 0;
  u32 separateClocks = 0;  // the convert clock is not the sample clock
  u32 triggerOption = 0;   // 0x08, bits 21:20

  // Further bits of register 0x08.
  u32 bit7 = 1;
  u32 bit17 = 1;
  u32 bit18 = 0;
  u32 bit19 = 0;
};

/// Holds the timer's configuration open for a scope.
class tInTimerConfigurationBracket {
 public:
  tInTimerConfigurationBracket(tInTimerHandle& handle, tStatus2& status);
  tInTimerConfigurationBracket(const tInTimerConfigurationBracket&) = delete;
  tInTimerConfigurationBracket& operator=(const tInTimerConfigurationBracket&) = delete;
  ~tInTimerConfigurationBracket();

 private:
  tInTimerHandle& handle_;
  tStatus2& status_;
};

/// Also disables every interrupt source of the engine.
void resetInTimer(tInTimerHandle& handle, tStatus2& status);
/// Leaves the clock source in the cache, for `startInTimer` to write.
void programInTimerConfiguration(tInTimerHandle& handle, const tInTimerConfiguration& configuration, tStatus2& status);
/// Loads and arms the counters; kTimerResetTimeout when the timer does not follow within a second.
void startInTimer(tInTimerHandle& handle, const tInTimerConfiguration& configuration, tStatus2& status);

}  // namespace nQelPellam100
