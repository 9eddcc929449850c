/*
 * Implements the register bus in memory: reads are answered from a map, and each access is logged
 * in order until `take` empties the log. The raw methods only add their width in bits and pass on
 * to one private `read` or `write`. Locking guards nothing against other threads; it lets tests
 * check how a sequence uses the lock.
 */
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "model/core/access.h"
#include "registers/register_bus.h"
#include "tests/support/access_matchers.h"

// A register window with no device behind it, for testing register sequences by themselves:
//
//   bus.answers[0x04] = 0x100;
//   map.reg000.writeBit0(1, status);
//   EXPECT_THAT(bus.take(), ElementsAre(W32(0x00, 1)));
class tRecordingBus : public nQelPellam100::iRegisterBus {
 public:
  explicit tRecordingBus(u32 statusOffset = 0) : statusOffset_(statusOffset) {}

  // The accesses since the last call.
  model::tAccesses take() { return std::exchange(accesses_, {}); }
  // Called from `afterAccess`, this tells whether an access was made under the lock.
  bool isLocked() const { return locked_; }

  // Looked up by exact offset: an answer at 0x04 does not supply an 8-bit read at 0x05, which gets
  // 0.
  std::map<u32, u64> answers;                              // what reads give, by offset; otherwise 0
  std::function<void(const model::tAccess&)> afterAccess;  // may change the answers
  // The access is still recorded, and a read still returns its answer.
  i32 failure = 0;                                         // reported by every access

  // The narrowing casts here lose nothing, because `read` has already masked the value to the
  // width.
  u8 read8Raw(u32 offset, tStatus2& status) override { return static_cast<u8>(read(8, offset, status)); }
  u16 read16Raw(u32 offset, tStatus2& status) override { return static_cast<u16>(read(16, offset, status)); }
  u32 read32Raw(u32 offset, tStatus2& status) override { return static_cast<u32>(read(32, offset, status)); }
  u64 read64Raw(u32 offset, tStatus2& status) override { return read(64, offset, status); }
  void write8Raw(u32 offset, u8 value, tStatus2& status) override { write(8, offset, value, status); }
  void write16Raw(u32 offset, u16 value, tStatus2& status) override { write(16, offset, value, status); }
  void write32Raw(u32 offset, u32 value, tStatus2& status) override { write(32, offset, value, status); }
  void write64Raw(u32 offset, u64 value, tStatus2& status) override { write(64, offset, value, status); }
  // Recorded like an ordinary 32-bit read at `statusOffset_`, and answered from the same map.
  u32 readStatusRegisterRaw(tStatus2& status) override { return read32Raw(statusOffset_, status); }

  void runLocked(nQelPellam100::iLockedSequence& sequence, tStatus2* status) override;
  bool lock(tStatus2& status) override;
  void unlock(tStatus2& status) override;

 private:
  u64 read(u32 bits, u32 offset, tStatus2& status);
  void write(u32 bits, u32 offset, u64 value, tStatus2& status);
  void record(const model::tAccess& access, tStatus2& status);

  u32 statusOffset_;
  bool locked_ = false;
  model::tAccesses accesses_;
};
