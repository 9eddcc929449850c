#pragma once

#include <atomic>

#include "primitives/channels/channel_primitive.h"
#include "settings/records/eskarel_channel_data.h"

namespace nQelPellam100 {

struct tDeviceCaps;
class tEskarelInputControlRegMap;

/// Eskarel's channels, each of which takes a short list of entries. There are no commands to wait for, and nothing to
/// start, stop or uncommit: those steps are kNotSupported. Its interrupts are bits 5 and 8 of the module's status word.
class tEskarelChannelConfigPrimitive final : public iChannelPrimitive, public iHardwarePrimitive {
 public:
  /// kBadState without `caps`.
  tEskarelChannelConfigPrimitive(tEskarelInputControlRegMap& registers, const tDeviceCaps* caps, tStatus2& status);

  void setChannelSettings(const tEskarelChannelConfigData& settings, tStatus2& status);

  /// kBadState unless every channel has a list, of at most eight entries.
  void commit(tStatus2& status) override;
  /// kArmAfterModuleError from an overrun up to the next commit.
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  void signalEvents(tStatus2&) override {}
  void abort(tStatus2& status) override;
  void setCountedEventListener(iSchedulerAction* listener, tStatus2& status) override;
  void setListener(iHardwareEventObserver* listener, tStatus2& status) override;
  void clearListener(tStatus2& status) override { setListener(nullptr, status); }

  u32 handleInterrupt(const u16* statusWords, tStatus2& status) override;

 private:
  void writeList(u32 channel, tStatus2& status);
  bool requireSampleEvents(tStatus2& status) const;
  bool handleSample(tStatus2& status);
  bool handleOverrun(tStatus2& status);

  tEskarelInputControlRegMap& registers_;
  const u32 channelCount_;
  tEskarelChannelConfigData settings_;
  i32 committedEventMode_ = 0;
  std::atomic<iHardwareEventObserver*> listener_ = nullptr;
  std::atomic<iSchedulerAction*> eventSink_ = nullptr;
  u64 eventCount_ = 0;
  std::atomic<bool> errorLatched_ = false;
};

}  // namespace nQelPellam100
