#pragma once

#include <atomic>

#include "frame/sync.h"

namespace nQelPellam100 {

/// One command of a module FPGA whose end an interrupt reports. A simulated device has no interrupts and never waits.
class tCommandCompletion {
 public:
  static constexpr u32 kDefaultMilliseconds = 10000;

  explicit tCommandCompletion(bool simulated, u32 milliseconds = kDefaultMilliseconds)
      : simulated_(simulated), milliseconds_(milliseconds) {}

  void open(tStatus2& status) { event_.open(status); }

  /// Forgets earlier completions before `write` gives the command, so that one that precedes the wait is not lost.
  template <class tWrite>
  void issue(tWrite write) const {
    event_.reset();
    write();
  }

  /// False, with kHandshakeTimeout, when the completion does not come.
  bool wait(tStatus2& status, const tOrigin& origin) const;

  /// Nothing, and false, under an error.
  template <class tWrite>
  bool issueAndWait(tWrite write, tStatus2& status, const tOrigin& origin) const {
    if (status.isFatal()) return false;
    issue(write);
    return wait(status, origin);
  }

  /// At any level.
  void signal() const { event_.signal(); }

 private:
  tEvent event_;
  bool simulated_;
  u32 milliseconds_;
};

/// Sees to it that the command that halts a run is given once and awaited once, whichever thread or interrupt asks
/// first. Before the first run there is nothing to await.
class tHaltLatch {
 public:
  // Each is true for the first caller of a run.
  bool claimRequest() { return !requested_.exchange(true); }
  bool claimWait() { return !awaited_.exchange(true); }

  bool isRequested() const { return requested_; }

  void beginRun() {
    requested_ = false;
    awaited_ = false;
  }

 private:
  std::atomic<bool> requested_ = false;
  std::atomic<bool> awaited_ = true;
};

}  // namespace nQelPellam100
