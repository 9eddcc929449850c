#pragma once

#include <qel/types.h>

// Status words are optional throughout. Under an error an operation does nothing and answers 0.

/// From the finest to the coarsest.
enum tTimerTimeUnit : u32 { kPicoseconds, kNanoseconds, kMicroseconds, kMilliseconds, kSeconds, kMinutes, kHours };

struct tTimerUtility {
  static constexpr u32 kUnitCount = 7;

  /// The whole-number ratio between two units, in either order.
  static const u64 conversionTable[kUnitCount][kUnitCount];
};

/// A counter that serves one measurement. The time is the resolution value times the counter, in the resolution unit.
class tTimerTimebase {
 public:
  tTimerTimeUnit getResolutionTimeUnit(i32* status) const;
  u64 getResolutionValue(i32* status) const;
  u64 getCounterValue(i32* status);

 private:
  u64 polled_ = 0;  // nanoseconds that reading this object has cost
};

class tTimerTimebaseEfficient : public tTimerTimebase {};
class tTimerTimebasePrecise : public tTimerTimebase {
 public:
  u64 getCounterValue(i32* status);
};

/// Passes time by giving up the processor.
struct tTimerTimeWasterSleep {
  static tTimerTimeUnit getResolutionTimeUnit(i32* status);
  static bool canSleepNow();
  static void sleep(u64 amount, tTimerTimeUnit unit, i32* status);
};

/// Passes time on the processor, at any level.
struct tTimerTimeWasterSpin {
  static tTimerTimeUnit getResolutionTimeUnit(i32* status);
  static bool canSleepNow();
  static void sleep(u64 amount, tTimerTimeUnit unit, i32* status);
};

/// Seconds as a signed 64.64 fixed-point number.
struct tAbsoluteTime {
  u64 fraction = 0;
  i64 seconds = 0;

  friend bool operator==(const tAbsoluteTime&, const tAbsoluteTime&) = default;
};

struct tZUDSysInfo {
  static tAbsoluteTime getTime(i32* status);
};
