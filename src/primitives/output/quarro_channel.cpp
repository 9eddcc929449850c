#include "primitives/output/quarro_channel.h"

#include "regmaps/controller/di.h"
#include "regmaps/controller/do.h"

namespace nQelPellam100 {

void tQuarroChannelPrimitive::setOutputLine(u32 value, tStatus2& status) {
  // The mutex comes first, as it cannot be waited for under the spin lock.
  const tLockGuard registerGuard(outputLock_, status);
  const tLockGuard channelGuard(lock_, status);
  if (channelGuard) outputs_.reg004.writeBits(tBits(channel_, channel_), value == 0, status);
}

u32 tQuarroChannelPrimitive::readLine(u32 firstLine, tStatus2& status) {
  if (status.isFatal()) return 0;
  return inputs_.refreshReg0x00(status) >> firstLine & 1u << channel_;
}

void tQuarroChannelPrimitive::latchInputLine(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard) latchedFlags_ = readLine(kFirstFaultLine, status);
}

void tQuarroChannelPrimitive::latchFlags(u32 mask, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard) latchedFlags_ |= mask;
}

}  // namespace nQelPellam100
