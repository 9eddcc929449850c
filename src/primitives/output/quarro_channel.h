#pragma once

#include <atomic>

#include "frame/sync.h"
#include "primitives/line_resolver.h"
#include "primitives/primitive.h"

namespace nQelPellam100 {

class tDI;
class tDO;

/// One channel of the Quarro power amplifier, which is three of the timing controller's static lines: enable and
/// status, both active low, and a fault line that it latches. It refuses every step of a task.
class tQuarroChannelPrimitive final : public iTaskSteps, public iAccLineResolver {
 public:
  /// The digital-input line of channel 0's fault.
  static constexpr u32 kFirstFaultLine = 2;

  /// `outputLock` guards the output register, which the channels share with the driver. All must outlive the primitive.
  tQuarroChannelPrimitive(u32 channel, tDI& inputs, tDO& outputs, const tMutex& outputLock, tStatus2& status)
      : channel_(channel), inputs_(inputs), outputs_(outputs), outputLock_(outputLock), lock_(status) {}

  /// Any value but 0 enables the amplifier.
  void setOutputLine(u32 value, tStatus2& status);
  bool isStatusLineLow(tStatus2& status) { return readLine(0, status) == 0; }

  u32 getLatchedFlags() const { return latchedFlags_; }
  bool isFaultLineSet(tStatus2& status) { return readLine(kFirstFaultLine, status) != 0; }
  /// The latch forgets what is no longer on the line.
  void latchInputLine(tStatus2& status);
  void latchFlags(u32 mask, tStatus2& status);
  void lineChanged(u32 value, tStatus2& status) override { latchFlags(value, status); }

  void commit(tStatus2& status) override { refuse(45, status); }
  void arm(tStatus2& status) override { refuse(49, status); }
  void start(tStatus2& status) override { refuse(53, status); }
  void stop(tStatus2& status) override { refuse(57, status); }
  void disarm(tStatus2& status) override { refuse(61, status); }
  void uncommit(tStatus2& status) override { refuse(65, status); }

 private:
  static void refuse(u32 line, tStatus2& status) {
    setTStatus2(status, kNotSupported, {"tQuarroChannelPrimitive", line});
  }
  /// The channel's line of the group that starts at `firstLine`, in the channel's bit.
  u32 readLine(u32 firstLine, tStatus2& status);

  const u32 channel_;
  tDI& inputs_;
  tDO& outputs_;
  const tMutex& outputLock_;
  tSpinLock lock_;  // the interrupt path takes it too
  std::atomic<u32> latchedFlags_ = 0;
};

}  // namespace nQelPellam100
