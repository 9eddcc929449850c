/*
 * Carries out the recording: reads and writes of every width end in `record`, and the lock is a
 * flag whose changes are checked.
 */
#include "tests/support/recording_bus.h"

// Without a caller's status the lock uses a fresh one, but the sequence still receives the null
// pointer.
void tRecordingBus::runLocked(nQelPellam100::iLockedSequence& sequence, tStatus2* status) {
  tStatus2 fresh;
  const nQelPellam100::tBusLock guard(*this, status ? *status : fresh);
  if (guard.isHeld()) sequence.run(status);
}

bool tRecordingBus::lock(tStatus2& status) {
  if (status.isFatal()) return false;
  EXPECT_FALSE(std::exchange(locked_, true)) << "the window's lock is not re-entrant";
  return true;
}

void tRecordingBus::unlock(tStatus2& status) {
  if (status.isFatal()) return;
  EXPECT_TRUE(std::exchange(locked_, false)) << "the window's lock is not held";
}

u64 tRecordingBus::read(u32 bits, u32 offset, tStatus2& status) {
  // Cuts the answer to the access width: 0x1234 read with 8 bits gives 0x34.
  const u64 value = answers[offset] & model::widthMask(bits);
  record({model::tDirection::kRead, bits, offset, value}, status);
  return value;
}

void tRecordingBus::write(u32 bits, u32 offset, u64 value, tStatus2& status) {
  record({model::tDirection::kWrite, bits, offset, value}, status);
}

// The hook runs last, so answers it changes take effect from the next read.
void tRecordingBus::record(const model::tAccess& access, tStatus2& status) {
  accesses_.push_back(access);
  setStatusCode(status, failure);
  if (afterAccess) afterAccess(access);
}
