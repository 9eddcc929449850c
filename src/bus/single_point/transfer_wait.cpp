#include "bus/single_point/transfer_wait.h"

#include <qel/hrt/thread.h>

#include <iterator>

namespace nQelPellam100 {

tWaitMode waitModeFromSettings(i32 word, tWaitMode current) {
  constexpr tWaitMode kModes[] = {tWaitMode::kEvent, tWaitMode::kBusy, tWaitMode::kYield, tWaitMode::kUnsupported};
  return static_cast<u32>(word) < std::size(kModes) ? kModes[word] : current;
}

bool tTransferWait::pause(tTransferDeadline& deadline, bool& eventIsReset) const {
  if (mode == tWaitMode::kYield) {
    tThreadUtility::yield(nullptr, nullptr);
  } else if (mode != tWaitMode::kEvent) {
    if (!deadline.isLimited()) tThreadUtility::relax();
  } else if (!eventIsReset) {
    // The event stays set from earlier signals. The loop looks once more between reset and wait, so none is lost.
    event.reset();
    eventIsReset = true;
  } else {
    eventIsReset = false;
    tStatus2 ignored;
    return event.wait(deadline.getRemainingMs(), ignored);
  }
  return true;
}

}  // namespace nQelPellam100
