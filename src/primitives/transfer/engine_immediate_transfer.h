#pragma once

#include <optional>

#include "bus/single_point/transfer_wait.h"
#include "primitives/engines/timing_engine.h"
#include "primitives/transfer/read_position.h"
#include "primitives/transfer/sample_ready_event.h"

namespace nQelPellam100 {

/// Reads the samples of a module's timing engine word by word from its FIFO adapter. Unless the engine paces them, the
/// read starts each sample itself; the engine then delivers two, and the second is dropped. An abort, by a hardware
/// fault or from another thread, stays in force until the next commit.
class tTimingEngineImmediateTransfer : public iInputStream, public iTaskSteps, public iHardwareEventObserver {
 public:
  /// Answers the number of whole samples. The rest of a sample that a time-out cuts is dropped by the next read.
  u32 read(u32 count, u32 timeoutMs, void* buffer, u32 bufferSize, iTimeStampSink* sink, tStatus2& status) override;
  u32 readInPlace(tStatus2& status) override;

  /// kBadState for a hold-off, which these engines do not have.
  void setSettings(const tInputImmediateTransferData& settings, tStatus2& status);
  /// Null detaches.
  void setTimingEngine(tBaseVibrexTimingEnginePrimitive* engine, tStatus2& status);

  /// Must come before the engine's own commit, which installs the listeners.
  void commit(tStatus2& status) override;
  void arm(tStatus2& status) override;
  void start(tStatus2& status) override;
  void disarm(tStatus2& status) override;
  void uncommit(tStatus2& status) override;

  /// Ends a read in progress, and every later one.
  void abort();

  void onError(i32 code) override;
  void onNotice(i32 code) override { onError(code); }

 private:
  /// One call of `read`.
  struct tRead {
    tEfficientTimer timer;
    u8* buffer;
    u64 storedWords = 0;
  };

  void checkRead(u32 samples, u32 bufferSize, tStatus2& status) const;
  bool mayContinue(tRead& read, const tStatus2& status) const;
  void dropPendingWords(tRead& read, tStatus2& status);
  void readSample(tRead& read, tStatus2& status);
  std::optional<u32> takeWord(tRead& read, tStatus2& status);
  void pause(tRead& read, tStatus2& status);
  void stopListening(tWaitMode mode);
  iHardwareEventNotifier* getNotifier(u32 line, tStatus2& status) const;

  tInputImmediateTransferData settings_;
  tBaseVibrexTimingEnginePrimitive* engine_ = nullptr;
  iFIFOAdapter* fifo_ = nullptr;
  /// From commit to uncommit.
  std::optional<tWaitMode> waitMode_;
  tSampleReadyEvent sampleReady_;
  tReadPosition position_{settings_};
  /// What the engine still owes for the current sample.
  u64 pendingWords_ = 0;
  std::atomic<bool> aborted_ = false;
  std::atomic<i32> abortCode_ = kSuccess;
};

/// The broker knows the transfer as one class for each kind of engine.
template <class tEngine>
class tVibrexTimingEngineImmediateTransferPrimitive final
    : public tImplements<tVibrexTimingEngineImmediateTransferPrimitive<tEngine>, tTimingEngineImmediateTransfer> {};

}  // namespace nQelPellam100
