#pragma once

#include <qel/broker/object.h>

#include "frame/status.h"

// What the supervisors of hardware-timed single-point input and output have in common.
namespace nQelVarnel100 {

/// Waits for the next sample clock, and reports what went wrong since the last.
inline constexpr u32 kControlWaitForNextClock = 400;
/// The same. In: u32 milliseconds, which also hold for the later waits.
inline constexpr u32 kControlWaitForNextClockWithin = 401;

class iSinglePointErrorCheck : public tImplements<iSinglePointErrorCheck> {
 public:
  /// While the task runs: that wait, and then the task's own check.
  virtual void checkForErrors(tStatus2& status) = 0;
};

}  // namespace nQelVarnel100
