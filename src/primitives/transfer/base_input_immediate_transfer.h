#pragma once

#include <qel/acquisition/streams.h>
#include <qel/krx9/hardware_events.h>

#include <atomic>

#include "primitives/primitive.h"
#include "primitives/transfer/read_position.h"

namespace nQelPellam100 {

class tKRX9InputTimingControllerPrimitive;

/// What every on-demand input stream on the timing controller has: its settings, its time stamps, and the abort that
/// a hardware fault or another thread asks for. An abort stays in force until the next commit.
class tBaseInputImmediateTransferPrimitive
    : public tImplements<tBaseInputImmediateTransferPrimitive, iInputStream, iTaskSteps, iHardwareEventObserver> {
 public:
  u32 readInPlace(tStatus2& status) override;

  virtual void setSettings(const tInputImmediateTransferData& settings, tStatus2& status);
  /// Attaches to the controller's notifier; kBadPointer without either.
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;
  virtual void abort(tStatus2& status);
  /// Null detaches.
  virtual void attachTimingController(tKRX9InputTimingControllerPrimitive* controller, tStatus2& status);

  void onError(i32 code) override;
  void onNotice(i32 code) override { onError(code); }

 protected:
  /// Opens a read: kReadPastEnd once the transfer is done, else the sink, if any, gets the read's timing.
  void stampSamples(u32 count, iTimeStampSink* sink, tStatus2& status);
  /// How many of `count` points the transfer still has.
  u32 limitToRemaining(u32 count) const { return position_.limitToRemaining(count); }
  void countPoint() { position_.countPoint(); }

  const tInputImmediateTransferData& settings() const { return settings_; }
  tKRX9InputTimingControllerPrimitive* controller() const { return controller_; }
  const std::atomic<bool>& abortFlag() const { return aborted_; }
  i32 abortCode() const { return abortCode_; }

 private:
  iHardwareEventNotifier* getNotifier(tStatus2& status) const;

  tInputImmediateTransferData settings_;
  tKRX9InputTimingControllerPrimitive* controller_ = nullptr;
  std::atomic<bool> aborted_ = false;
  std::atomic<i32> abortCode_ = kSuccess;
  tReadPosition position_{settings_};
};

}  // namespace nQelPellam100
