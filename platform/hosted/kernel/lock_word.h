#pragma once

#include <qel/kernel/locks.h>

#include "platform/hosted/kernel/clock.h"

namespace hosted {

/// The state of every kind of lock is one word: the holding thread and, in the low bits, how often it has acquired it.
class tLockWord {
 public:
  explicit tLockWord(u64& word) : word_(word) {}

  bool isHeld() const;
  bool isHeldByCaller() const;

  /// False when the deadline came first.
  bool acquire(tTime deadline = kNever);
  /// Reports a violation when the caller is not the holder.
  void release();

 private:
  u64& word_;
};

}  // namespace hosted
