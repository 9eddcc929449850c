#pragma once

#include <qel/acquisition/streams.h>
#include <qel/resources/software_action.h>

#include "bus/single_point/input_controller.h"
#include "frame/owned.h"
#include "primitives/member_listener.h"
#include "primitives/primitive.h"
#include "primitives/timing/input_interrupt_controller.h"
#include "settings/records/input_transfer_data.h"

namespace nQelPellam100 {

/// The stream of a hardware-timed single-point input task: it ties the bridge's controller to a timing engine, and
/// adds time-outs over several samples and time stamps. `abortRead` and the fault reports come from other threads.
class tKRX9InputHWTSPControllerPrimitive final
    : public tImplements<tKRX9InputHWTSPControllerPrimitive, iInputStream, iTaskSteps, iHardwareEventObserver> {
 public:
  /// What the broker creates: it has no hardware, and answers every operation with kBadPointer.
  tKRX9InputHWTSPControllerPrimitive() = default;
  /// The two interfaces are those of the engine whose samples the stream circuit carries; null is kBadPointer.
  tKRX9InputHWTSPControllerPrimitive(const tInputHWTSPHardware& hardware, iTimingSignalConfigurable* signals,
                                     iInputInterruptController* interrupts, tStatus2& status);

  void setSettings(const tInputHWTSPControllerData& settings, tStatus2& status);
  /// Who is told when the task stops; may be null.
  void setIsDoneTarget(iSoftwareActionStreamWritable* target) { isDoneTarget_ = target; }
  /// Gives the DMA channel up.
  void release(tStatus2& status);
  /// Null and kBadPointer without hardware; null under an error.
  tZorbelInputHWTSPController* getController(tStatus2& status) const;

  u32 read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) override;
  u32 readInPlace(tStatus2& status) override;

  /// Must come before the engine's own commit, which installs the sample-clock listener.
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void stop(tStatus2& status) override;
  void disarm(tStatus2& status) override { arm(status); }
  void uncommit(tStatus2& status) override;
  void abortRead(tStatus2& status);

  void onError(i32 code) override;
  void onNotice(i32 code) override;

 private:
  void onSampleClock() { sampleEvent_.signal(); }
  bool waitsForInterrupt() const { return settings_.sampleWaitMode == 0; }
  iHardwareEventNotifier* getNotifier(tStatus2& status) const;
  void unhook(iHardwareEventNotifier& notifier, tStatus2& status);
  void updateTimeStamp();
  void reportShortRead(bool timedOut, tStatus2& status) const;

  tInputHWTSPControllerData settings_;
  iTimingSignalConfigurable* signals_ = nullptr;
  iInputInterruptController* interrupts_ = nullptr;
  iSoftwareActionStreamWritable* isDoneTarget_ = nullptr;

  tEvent sampleEvent_;
  tOwned<tZorbelInputHWTSPController> controller_;
  tMemberListener<tKRX9InputHWTSPControllerPrimitive, &tKRX9InputHWTSPControllerPrimitive::onSampleClock>
      sampleClockListener_{*this};
  bool listening_ = false;

  std::atomic<bool> aborted_ = false;
  std::atomic<i32> abortCode_ = kSuccess;
  bool firstRead_ = true;
  // Most reads want no time stamp, so it is brought up to date only for those that do.
  tAbsoluteTime timeStamp_;
  u64 samplesSinceTimeStamp_ = 0;
};

}  // namespace nQelPellam100
