/*
 * Counts the users of a pulse, so that it is given only when the count leaves zero.
 * tKelvorPulseUse wraps one such count for its holder, and readColdJunction takes one for the
 * length of a reading.
 */
#include "primitives/channels/kelvor/pulse_module.h"

#include <utility>

#include "frame/polling.h"
#include "frame/rollback.h"
#include "regmaps/modules/kelvor/aux_control.h"

namespace nQelPellam100 {
namespace {

constexpr tDuration kPulseSettlingTime = 10_ms;
constexpr u32 kSampleSignBit = 1 << 11;

}  // namespace

// This reaches the hardware only if no pulse ever has.
tKelvorAdcBankPulseModule::~tKelvorAdcBankPulseModule() {
  runDiscarded([&](tStatus2& step) { block_.command.writePulse(0, step); });
}

void tKelvorAdcBankPulseModule::commit(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (!guard) return;
  if (users_ == 0) {
    block_.command.writePulse(1, status);
    // The lock is held during the sleep, so a second user cannot go ahead before the pulse has
    // settled.
    sleepFor(kPulseSettlingTime, status);
  }
  // A failure leaves the count alone, and the next commit from zero gives the pulse again.
  if (status.isNotFatal()) ++users_;
}

void tKelvorAdcBankPulseModule::uncommit(tStatus2& status) {
  const tLockGuard guard(lock_, status);
  // Nothing stops the count at zero, so each call must match a successful commit.
  if (guard) --users_;
}

i32 tKelvorAdcBankPulseModule::readColdJunction(tStatus2& status) {
  // Tasks share the result register's cache.
  const tLockGuard guard(lock_, status);
  tKelvorPulseUse use;
  use.acquire(*this, status);
  if (status.isFatal()) return 0;
  const u32 sample = block_.result.readSample(status);
  use.release();
  // Extends the sign of a 12-bit sample: 0x7FF stays 2047, 0x800 becomes -2048 and 0xFFF becomes
  // -1.
  return static_cast<i32>((sample ^ kSampleSignBit) - kSampleSignBit);
}

void tKelvorPulseUse::acquire(tKelvorAdcBankPulseModule& module, tStatus2& status) {
  if (module_ != nullptr) return;
  module.commit(status);
  if (status.isNotFatal()) module_ = &module;
}

void tKelvorPulseUse::release() {
  if (module_ == nullptr) return;
  // The pointer is cleared before uncommit runs, so a second release does nothing even if this one
  // fails.
  runDiscarded([&](tStatus2& step) { std::exchange(module_, nullptr)->uncommit(step); });
}

}  // namespace nQelPellam100
