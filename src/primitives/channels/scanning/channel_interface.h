#pragma once

#include <optional>

#include "frame/timer.h"
#include "primitives/channels/channel_primitive.h"
#include "primitives/channels/command_completion.h"
#include "primitives/channels/module_list.h"

namespace nQelPellam100 {

class tChannelInterfaceControlRegs;

/// The base of the scanning modules' channel primitives. Its modules program the front end; command 1 of the
/// channel-interface block then puts that into effect, and command 2 halts it. The commands complete by interrupt, so
/// the driver registers the primitive with its proxy, at the module's status word.
class tChannelInterfacePrimitive : public iHardwarePrimitive, public iChannelPrimitive {
 public:
  ~tChannelInterfacePrimitive() override;

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;
  void signalEvents(tStatus2& status) override;
  void abort(tStatus2& status) override;
  void setCountedEventListener(iSchedulerAction* listener, tStatus2& status) override;

  /// A counted event alone is served but does not count as handled.
  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

  /// Resets the front end and waits for that. Does nothing while the channels are halted.
  void issueCommandEight(tStatus2& status);

 protected:
  /// Waits for the block to become idle, then enables its completion interrupts.
  tChannelInterfacePrimitive(tChannelInterfaceControlRegs& registers, bool simulated, tStatus2& status);

  void addModule(iChannelModule& module, tStatus2& status) { modules_.pushBackPointer(&module, status); }

  /// How long after the next commit a start has to wait, if at all.
  void setSettlingTime(std::optional<tDuration> time) { settlingTime_ = time; }

  /// For a family with a TEDS engine, whose transfers complete through this block's interrupt.
  void setTEDSCompletion(const tCommandCompletion* completion) { tedsTransfer_ = completion; }

 private:
  void issueCommandOne(tStatus2& status);
  void issueCommandTwo(tStatus2& status);
  void waitForHalt(tStatus2& status);
  void writeCommand(u32 command, tStatus2& status);
  void complete(u32 command, const tCommandCompletion& completion, tStatus2& status);
  void notifyCountedEvent(tStatus2& status);

  tModuleList modules_;
  tChannelInterfaceControlRegs& registers_;
  const tCommandCompletion* tedsTransfer_ = nullptr;
  tCommandCompletion commandOne_;
  tCommandCompletion commandTwo_;
  tCommandCompletion commandEight_;
  tHaltLatch halt_;
  std::atomic<iSchedulerAction*> countedEventListener_ = nullptr;
  std::atomic<u64> eventCount_ = 0;  // since the last command 1
  std::optional<tDuration> settlingTime_;
  tPreciseTimer settlingTimer_;
};

}  // namespace nQelPellam100
