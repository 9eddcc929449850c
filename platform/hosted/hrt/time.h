#pragma once

#include <qel/hrt/time.h>

#include "platform/hosted/kernel/clock.h"

namespace hosted {

/// How both timebases present the virtual clock. Touch it only while no other thread reads the clock.
struct tTimebaseSettings {
  tTimerTimeUnit unit = kNanoseconds;  // this or coarser
  u64 value = 1;
  i32 failure = 0;        // what reading the counter reports
  i64 counterOffset = 0;  // lower it to make the counter run backwards
};

tTimebaseSettings& timebaseSettings();

/// How often the precise timebase's counter has been read since the last reset.
u64 preciseReads();
/// How often a sleep has been asked for since the last reset, by the time waster or the thread utility.
u64 sleeps();

/// The absolute time, in seconds, at which the virtual clock starts.
inline constexpr i64 kEpochSeconds = 3'900'000'000;

}  // namespace hosted
