#pragma once

#include <span>

#include "primitives/channels/channel_primitive.h"
#include "primitives/channels/command_completion.h"
#include "primitives/channels/module_list.h"
#include "settings/records/vibrex_channel_data.h"

namespace nQelPellam100 {

class tChanErrorRegsRegMap;
class tResampTEsTaskManagerRegMap;
class tSingleFifoAdapterRegMap;

/// What every channel primitive of the resampling families is built from. All of it outlives the primitive.
struct tChannelConfigParts {
  tResampTEsTaskManagerRegMap& taskManager;
  tChanErrorRegsRegMap& channelErrors;
  tSingleFifoAdapterRegMap& fifoAdapter;
  /// Entry i names the kind of error that channel-error register i latches.
  std::span<const u32> errorIdentifiers;
  bool simulated;
};

/// The base of the resampling families' channel primitives, one for each timing engine. Its modules program the front
/// end; the commands of the engine's task manager put that into effect. They complete by interrupt, so the driver
/// registers the primitive with its proxy, at the engine's status word.
class tResamplingVibrexChannelConfigPrimitive : public iHardwarePrimitive, public iChannelPrimitive {
 public:
  ~tResamplingVibrexChannelConfigPrimitive() override;

  /// A failure undoes itself through `uncommit`.
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  /// Clears the channel masks whatever the status holds.
  void uncommit(tStatus2& status) override;
  void signalEvents(tStatus2& status) override;
  void abort(tStatus2& status) override;
  void setCountedEventListener(iSchedulerAction* listener, tStatus2& status) override;
  void setListener(iHardwareEventObserver* listener, tStatus2& status) override;
  void clearListener(tStatus2& status) override;

  /// Restarts the channels' data path, and so begins a run that can be stopped once.
  virtual void resetTask(tStatus2& status);

  /// Takes the task's channels that have latched this kind of error. False when the primitive does not know the kind.
  virtual bool getChannelErrors(u32 identifier, u32& channels, tStatus2& status);

  /// Clears the latched errors of the task's channels, or of all.
  virtual void writeChannelErrorMasks(bool all, tStatus2& status);

  u32 handleInterrupt(const u16* statusWord, tStatus2& status) override;

  // The bare commands, each with its wait: they touch neither the modules nor the channel masks.
  void issueCommitCommand(tStatus2& status);
  void issueUncommitCommand(tStatus2& status);

 protected:
  /// Waits for the task manager to become idle, then enables its completion interrupts.
  tResamplingVibrexChannelConfigPrimitive(const tChannelConfigParts& parts, tStatus2& status);

  virtual void onResetCommandDone(tStatus2& status);
  virtual void onStopCommandDone(tStatus2& status);
  virtual void onCommitCommandDone(tStatus2& status);
  virtual void onUncommitCommandDone(tStatus2& status);

  /// Only the first request of a run gives the stop command. It does not wait.
  virtual void requestStop(tStatus2& status);
  virtual void flushFifoAdapter(tStatus2& status);

  void addModule(iChannelModule& module, tStatus2& status) { modules_.pushBackPointer(&module, status); }

  /// Adds to `channels` those of the task that channel-error register `index` flags, and clears their flags.
  void readAndClearChannelErrors(u32 index, u32& channels, tStatus2& status);
  /// `getChannelErrors` by a second list, in which an identifier names one register alone.
  bool getAliasedChannelErrors(std::span<const u32> aliases, u32 identifier, u32& channels, tStatus2& status);

  // Source 7 is the counted event of event mode 1, source 12 that of mode 2.
  static constexpr u32 kFirstCountedSource = 7;
  static constexpr u32 kSecondCountedSource = 12;
  void enableSource(u32 source, tStatus2& status);
  void disableSource(u32 source, tStatus2& status);

  const tChannelHead& head() const { return head_; }
  void setHead(const tChannelHead& head) { head_ = head; }
  const tChannelConfigParts& parts() const { return parts_; }

 private:
  void writeCommand(u32 source, tStatus2& status);
  void writeChannelMasks(u32 first, u32 second, tStatus2& status);
  void acknowledge(u32 source, tStatus2& status);
  void waitForStop(tStatus2& status);
  bool usesAbortMask() const;

  const tChannelConfigParts parts_;
  tModuleList modules_;
  tCommandCompletion resetDone_;
  tCommandCompletion stopDone_;
  tCommandCompletion commitDone_;
  tCommandCompletion uncommitDone_;
  tHaltLatch halt_;
  tChannelHead head_;

  // Shared with the interrupt path.
  std::atomic<iSchedulerAction*> countedEventListener_ = nullptr;
  std::atomic<u32> countedSource_ = 0;  // of the committed event mode; 0 when that has none
  std::atomic<u64> eventCount_ = 0;     // since the last commit
  std::atomic<iHardwareEventObserver*> abortListener_ = nullptr;
  std::atomic<bool> abortPending_ = false;
};

}  // namespace nQelPellam100
