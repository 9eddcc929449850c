#include "primitives/routing/input_routable.h"

#include <iterator>

namespace nQelPellam100 {

void tInputRoutable::route(u32 signal, u32 value, tStatus2& status) {
  if (controller_ == nullptr) setTStatus2(status, kBadPointer, {"tInputRoutable", 54});
  if (status.isFatal()) return;

  tInputTimingSignals& signals = controller_->getTimingSignals();
  u32* const bySignal[] = {
      &signals.signalD.terminal,
      &signals.signalD.polarity,  //
      &signals.clockPolarity,
      &signals.word10,  //
      &signals.unused.terminal,
      &signals.unused.polarity,  //
      &signals.signalB.terminal,
      &signals.signalB.polarity,  //
      &signals.signalA.terminal,
      &signals.signalA.polarity,  //
      &signals.signalC.terminal,
      &signals.signalC.polarity,  //
      &signals.clockSource,
      nullptr,  //
      nullptr,
      &signals.signalE.terminal,
  };
  if (signal < std::size(bySignal) && bySignal[signal] != nullptr) *bySignal[signal] = value;
}

}  // namespace nQelPellam100
