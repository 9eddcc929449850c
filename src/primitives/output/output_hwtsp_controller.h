#pragma once

#include <qel/acquisition/streams.h>
#include <qel/resources/software_action.h>

#include <array>
#include <optional>

#include "bus/single_point/output_controller.h"
#include "primitives/output/output_timing_controller.h"

namespace nQelPellam100 {

/// The stream of a hardware-timed single-point output task: it ties the bridge's controller to the timing controller,
/// and checks after each sample that the writer kept up. `interrupt` and the fault reports come from other threads.
/// An object without hardware answers every operation with kBadPointer.
class tKRX9OutputHWTSPControllerPrimitive
    : public tImplements<tKRX9OutputHWTSPControllerPrimitive, iOutputStream, iTaskSteps, iHardwareEventObserver> {
 public:
  /// The bits of the pushed word by which an engine tells that a write was not in time.
  struct tCheckMasks {
    u32 missedUpdate = 0;
    u32 late = 0;
  };

  tKRX9OutputHWTSPControllerPrimitive() = default;
  /// Everything given must outlive the primitive.
  tKRX9OutputHWTSPControllerPrimitive(tKRX9OutputTimingControllerPrimitive& timing, tOutTimer& timer,
                                      tStatusPushMemoryManager& statusPush, tCheckMasks masks, tStatus2& status);

  void setSettings(const tOutputHWTSPControllerData& settings, tStatus2& status);
  /// Who is told when the task stops; may be null.
  void setIsDoneTarget(iSoftwareActionStreamWritable* target) { isDoneTarget_ = target; }
  /// Null under an error.
  tZorbelOutputHWTSPController* getController(tStatus2& status);

  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override { startWriting(status); }
  void stop(tStatus2& status) override { stopWriting(status); }
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  void startWriting(tStatus2& status);
  void stopWriting(tStatus2& status);
  u32 writeInPlace(tStatus2& status) override;
  /// Waits for the next update, and checks the write that it took.
  void checkLastWrite(tStatus2& status);

  /// Ends every write and wait, until the next start.
  void interrupt();
  void onError(i32 code) override { onNotice(code); }
  void onNotice(i32 code) override;

 protected:
  const tOutputHWTSPControllerData& settings() const { return settings_; }
  void checkAfterWrite(u32 statusWord, tStatus2& status);
  void reportAbort(tStatus2& status) const;

 private:
  void onUpdate() { updateEvent_.signal(); }
  iHardwareEventNotifier* getNotifier(tStatus2& status);
  void stopListening(tStatus2& status);
  void setUpdateOptions(u32 option, tStatus2& status);

  tOutputHWTSPControllerData settings_;
  tKRX9OutputTimingControllerPrimitive* timing_ = nullptr;
  tOutTimer* timer_ = nullptr;
  tCheckMasks masks_;
  iSoftwareActionStreamWritable* isDoneTarget_ = nullptr;
  tEvent updateEvent_;
  std::optional<tZorbelOutputHWTSPController> controller_;
  tMemberListener<tKRX9OutputHWTSPControllerPrimitive, &tKRX9OutputHWTSPControllerPrimitive::onUpdate> listener_{*this};
  bool listening_ = false;  // the last commit chose to wait by interrupt
  std::atomic<i32> rememberedCode_ = kSuccess;
};

/// The same for the analog-output engine: a sample is one 16-bit code for each channel of the settings.
class tKRX9AO_HWTSPControllerPrimitive final
    : public tImplements<tKRX9AO_HWTSPControllerPrimitive, tKRX9OutputHWTSPControllerPrimitive> {
 public:
  tKRX9AO_HWTSPControllerPrimitive() = default;
  tKRX9AO_HWTSPControllerPrimitive(tKRX9OutputTimingControllerPrimitive& timing, tAO& engine,
                                   tStatusPushMemoryManager& statusPush, tStatus2& status);

  /// kBadState for more channels, or a higher channel, than there are data registers.
  void commit(tStatus2& status) override;
  void uncommit(tStatus2& status) override;
  /// Never waits, so the time-out is not used. A sample that was late is counted.
  u32 write(u32 count, u32 timeoutMs, const void* data, u32 dataSize, tStatus2& status) override;

 private:
  static constexpr u32 kMaxChannels = 16;

  tAO* engine_ = nullptr;
  std::array<u8, kMaxChannels> channels_{};
  u32 channelCount_ = 0;
};

}  // namespace nQelPellam100
