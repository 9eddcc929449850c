#include "primitives/routing/output_routable.h"

#include <iterator>

namespace nQelPellam100 {

void tOutputRoutable::route(u32 signal, u32 value, tStatus2& status) {
  // Each has two numbers: that of its terminal, then that of its polarity.
  tTimingSignal* const pairs[] = {&signals_.signal3, &signals_.signal2, &signals_.signal1, &signals_.signal0};
  if (status.isFatal() || signal / 2 >= std::size(pairs)) return;
  tTimingSignal& target = *pairs[signal / 2];
  (signal % 2 == 0 ? target.terminal : target.polarity) = value;
}

u32 tOutputRoutable::readRegister(tStatus2& status) {
  apply(status);
  return 0;
}

}  // namespace nQelPellam100
