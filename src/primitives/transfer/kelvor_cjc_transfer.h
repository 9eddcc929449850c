#pragma once

#include <qel/acquisition/streams.h>
#include <qel/krx9/hardware_events.h>

#include <atomic>

#include "primitives/channels/kelvor/pulse_module.h"
#include "settings/records/input_transfer_data.h"

namespace nQelPellam100 {

/// Reads a Kelvor module's cold-junction temperature on demand. An abort ends every read from then on.
class tKelvorCJCImmediateTransferPrimitive final
    : public tImplements<tKelvorCJCImmediateTransferPrimitive, iInputStream, iTaskSteps, iHardwareEventObserver> {
 public:
  /// Stores `count` signed 32-bit values, and answers how many whole samples of the settings' channel count they are.
  u32 read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) override;
  u32 readInPlace(tStatus2& status) override;

  void setSettings(const tInputImmediateTransferData& settings, tStatus2& status);
  /// Null detaches.
  void setModule(tKelvorAdcBankPulseModule* module) { module_ = module; }

  /// Holds a use of the module, so that the reads need not each wait for a pulse.
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  void abort() { aborted_ = true; }
  void requestAbort(i32 code);
  void onError(i32 code) override { requestAbort(code); }
  void onNotice(i32 code) override { requestAbort(code); }

 private:
  void checkRead(u32 count, u32 bufferSize, tStatus2& status) const;

  tInputImmediateTransferData settings_;
  tKelvorAdcBankPulseModule* module_ = nullptr;
  tKelvorPulseUse use_;
  std::atomic<bool> aborted_ = false;
  std::atomic<i32> stopCode_ = kSuccess;
};

}  // namespace nQelPellam100
