#pragma once

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Where a timing signal comes from. Terminal 0 is the timer's own signal, or software.
struct tTimingSignal {
  u32 terminal = 0;
  u32 polarity = 0;

  friend bool operator==(const tTimingSignal&, const tTimingSignal&) = default;
};

/// The routes into the input timer. The router stores them, and the controller's commit checks and programs them.
struct tInputTimingSignals {
  tTimingSignal unused;  // words 0 and 1
  tTimingSignal signalA;
  tTimingSignal signalB;  // the start trigger
  tTimingSignal signalC;  // the reference trigger
  u32 clockSource = 0;    // word 8
  u32 clockPolarity = 0;  // word 9
  u32 word10 = 0;         // 0 or 1
  tTimingSignal signalD;  // the convert clock
  tTimingSignal signalE;  // the sample clock
  u32 word15 = 0;         // 0 or 1
};

class iTimingSignalRecordOwner {
 public:
  virtual ~iTimingSignalRecordOwner() = default;
  virtual tInputTimingSignals& getTimingSignals() = 0;
};

}  // namespace nQelPellam100
