/*
 * Powers the accessory on, waits for it to be ready, clears its LEDs and output, and from then on
 * switches the output under a lock with a busy handshake.
 */
#include "accessories/front_ends/hemla_primitive.h"

#include "accessories/link/accessory_link.h"
#include "frame/polling.h"

namespace nQelPellam100 {

namespace {

constexpr tPoll kHandshake = {.limit = 250_ms, .leaveOnError = true};

}  // namespace

tHemlaAccessoryPrimitive::tHemlaAccessoryPrimitive(tHemlaRegMap& map, bool linkDisabled, tStatus2& status)
    : tAccessoryLEDPrimitive(map.leds), map_(map), linkDisabled_(linkDisabled) {
  map_.reset(status);
  if (!linkDisabled_) {
    map_.reg001.writePowerOn(1, status);
    pollUntil(kHandshake, status, [&] { return map_.reg000.readReady(status); });
    clearLeds(status);
    switchOutput(0, status);
  }
  // Opened last, because the constructor calls switchOutput directly and no other task has the
  // object yet.
  lock_.open(status);
}

void tHemlaAccessoryPrimitive::setRegister16Bit0(u8 value, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (guard) switchOutput(value, status);
}

void tHemlaAccessoryPrimitive::switchOutput(u8 value, tStatus2& status) {
  map_.reg010.writeOutput(value, status);
  if (linkDisabled_) return;
  // The busy flag counts only after a fresh read, so a failed refresh is not taken for idle.
  pollUntil(kHandshake, status, [&] { return tryRefresh(map_.reg010, status) && !map_.reg010.getBusy(); });
}

}  // namespace nQelPellam100
