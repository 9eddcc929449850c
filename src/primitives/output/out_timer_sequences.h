#pragma once

#include "bus/engine_records.h"
#include "frame/status.h"

// The fixed register sequences of an output timer. They take no lock, cut values to their fields, and do nothing under
// an error. Those that answer a word answer their posting read, or the status code when they did nothing.
namespace nQelPellam100 {

// Commands.
inline constexpr u32 kOutTimerStartTrigger = 1u << 0;
inline constexpr u32 kOutTimerUpdate = 1u << 16;
inline constexpr u32 kOutTimerLoadIterations = 1u << 21;
inline constexpr u32 kOutTimerArmIterations = 1u << 22;
inline constexpr u32 kOutTimerLoadSamples = 1u << 23;
inline constexpr u32 kOutTimerArmSamples = 1u << 24;
inline constexpr u32 kOutTimerLoadInterval = 1u << 25;
inline constexpr u32 kOutTimerArmInterval = 1u << 26;
inline constexpr u32 kOutTimerStop = 1u << 29;

// Interrupt sources.
inline constexpr u32 kGenerationDoneSource = 10;
inline constexpr u32 kUpdateSource = 12;
inline constexpr u32 kFIFOSource = 13;

// The acknowledge bits of those that are also acknowledged past the dispatcher.
inline constexpr u32 kAcknowledgeSource9 = 1u << 16;
inline constexpr u32 kAcknowledgeSource12 = 1u << 26;
inline constexpr u32 kAcknowledgeSource13 = 1u << 29;

enum class tOutputFIFOState : u32 { kFilling = 0, kEmpty = 1, kHalfFull = 2, kFull = 3 };

/// The timer ignores its inputs for as long as this lives.
class [[nodiscard]] tOutTimerConfigurationBracket {
 public:
  tOutTimerConfigurationBracket(tOutTimerHandle& handle, tStatus2& status);
  tOutTimerConfigurationBracket(const tOutTimerConfigurationBracket&) = delete;
  tOutTimerConfigurationBracket& operator=(const tOutTimerConfigurationBracket&) = delete;
  ~tOutTimerConfigurationBracket();

 private:
  tOutTimerHandle& handle_;
  tStatus2& status_;
};

/// One command and its posting read.
void commandOutTimer(tOutTimer& timer, u32 command, tStatus2& status);

/// The cleared registers reach the hardware with their next flush.
u32 resetOutTimer(tOutTimer& timer, tStatus2& status);
void programOutTimerReg020Select(tOutTimer& timer, u32 code, tStatus2& status);
void programOutTimerReg01CSource(tOutTimer& timer, u32 code, u32 flag, u32 mode, tStatus2& status);
void programOutTimerEnables(tOutTimer& timer, u32 a, u32 b, u32 c, u32 d, u32 e, tStatus2& status);
void loadOutTimerReg014(tOutTimer& timer, u32 iterations, tStatus2& status);
/// A repeat count of 0 stands for the first count.
u32 loadOutTimerReg00CAnd010(tOutTimer& timer, u32 firstCount, u32 repeatCount, tStatus2& status);
void programOutTimerReg01CBits13To15(tOutTimer& timer, u32 flag29, u32 code, u32 flag13, tStatus2& status);
void loadOutTimerReg004And008(tOutTimer& timer, u32 delay, u32 period, tStatus2& status);
void strobeOutTimerCommand23(tOutTimer& timer, tStatus2& status);
/// Arms the counters that the handle's run flags name; kHardwareTimeout unless the timer confirms within a second.
void startOutTimer(tOutTimerHandle& handle, tStatus2& status);
/// Reads the status anew for each of its tests; kEmpty under an error.
tOutputFIFOState decodeOutTimerStatus(tOutTimer& timer, tStatus2& status);

}  // namespace nQelPellam100
