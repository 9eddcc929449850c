/*
 * One resolver posts either level of its line as an event for the checking thread; the other calls
 * its handler directly, in the caller's context, and only for a low level.
 */
#include "accessories/detection/line_resolvers.h"

#include "accessories/events/scaling_checking_thread.h"

namespace nQelPellam100 {

void tAccDetectionLineResolver::lineChanged(u32 value, tStatus2& status) {
  const u32 type = value != 0 ? tAccessoryEvent::kLineActive : tAccessoryEvent::kLineInactive;
  tAccScalingCheckingThread::postEvent({type, deviceGUID_}, status);
}

tAccPowerTripLineResolver::tAccPowerTripLineResolver(iAccessoryEventHandler* eventHandler, tStatus2& status)
    : eventHandler_(eventHandler) {
  // The object exists even so; only the status tells.
  if (!eventHandler) setTStatus2(status, kBadPointer, {"tAccPowerTripLineResolver", 23});
}

void tAccPowerTripLineResolver::lineChanged(u32 value, tStatus2& status) {
  if (status.isNotFatal() && value == 0) eventHandler_->accessoryUnavailable();
}

}  // namespace nQelPellam100
