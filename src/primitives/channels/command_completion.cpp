/*
 * Waits for a command's completion and turns a wait that ends without one into a time-out status.
 */
#include "primitives/channels/command_completion.h"

#include "frame/device_codes.h"

namespace nQelPellam100 {

bool tCommandCompletion::wait(tStatus2& status, const tOrigin& origin) const {
  if (simulated_ || event_.wait(milliseconds_, status)) return true;
  setTStatus2(status, kHandshakeTimeout, origin);
  return false;
}

}  // namespace nQelPellam100
