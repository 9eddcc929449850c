#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// A 32-bit hardware counter and the number of interrupts that its running out has caused.
struct tExtendedCounter {
  u32 value = 0;
  u32 wraps = 0;
};

/// What an input timing engine knows of its run.
struct tAcquisitionProgress {
  // From the settings.
  bool referenceMode = false;
  bool continuous = false;
  u32 pretriggerCount = 0;
  u32 totalCount = 0;

  tExtendedCounter remaining;  // counts down
  tExtendedCounter waiting;    // counts the samples taken while waiting for the reference trigger
  u32 referenceEvents = 0;
  i32 state = 0;
};

// The number of samples acquired; 0 under an error, and with kUnexpectedEngineState for a state that cannot be.

u64 computeAcquiredCount(const tAcquisitionProgress& progress, tStatus2& status);
/// For the engines that are already waiting for the reference trigger in states 3 and 4.
u64 computeAcquiredCountByState(const tAcquisitionProgress& progress, tStatus2& status);

/// Reads a counter between two looks at its wrap count. If it wrapped meanwhile, the value read belongs to neither.
template <class tReadValue, class tReadWraps>
tExtendedCounter readExtendedCounter(tReadValue readValue, tReadWraps readWraps) {
  const u32 before = readWraps();
  const u32 value = readValue();
  const u32 after = readWraps();
  return {before == after ? value : 0, after};
}

}  // namespace nQelPellam100
