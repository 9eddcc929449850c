#pragma once

#include "bus/single_point/transfer_wait.h"

namespace nQelPellam100 {

class tStatusPushMemoryManager;

/// Hardware-timed single-point output. Every update pushes a status word and a new update count, the tail, so a writer
/// keeps pace without reading the device. The owner serialises all calls but `abort`.
class tZorbelOutputHWTSPController {
 public:
  static constexpr u32 kStatusPushChannel = 1;

  /// These come from user mode.
  struct tParameters {
    tWaitMode waitMode = tWaitMode::kBusy;
    bool lateIsWarning = false;
    u32 lateThreshold = 100;  // so many writes after the start may be late
  };

  /// The owner signals the event at each update.
  tZorbelOutputHWTSPController(tStatusPushMemoryManager& statusPush, const tEvent& updateEvent)
      : statusPush_(statusPush), wait_{tWaitMode::kBusy, updateEvent, abort_} {}

  tParameters& parameters() { return parameters_; }
  void setTimeout(u32 timeoutMs) { timeoutMs_ = timeoutMs; }
  tStatusPushMemoryManager& getStatusPushManager() const { return statusPush_; }

  /// Takes over the wait mode (kBadSelector for one that it does not have) and prepares the status-push channel.
  void configure(tStatus2& status);
  bool isConfigured() const { return tail_ != nullptr; }
  void start(tStatus2& status);
  void stop(tStatus2& status);

  /// The word that the last update pushed. Only once configured.
  u32 getStatusWord() const { return *statusWord_; }
  void countWrite() { writes_ += isPastThreshold() ? 0 : 1; }
  /// Reports the error, or its warning, unless the run is still too young to be late.
  void reportIfLate(i32 error, i32 warning, tStatus2& status) const;

  /// Waits for the next update, and reports when one has passed since the last wait. Answers its status word, or 0.
  u32 waitForUpdate(tStatus2& status);
  /// Ends every wait, without an error, until the next start.
  void abort();
  bool isAborted() const { return abort_; }

 private:
  bool isPastThreshold() const { return writes_ > parameters_.lateThreshold; }
  u8 readTail() const { return static_cast<u8>(*tail_); }

  tStatusPushMemoryManager& statusPush_;
  tParameters parameters_;
  u32 timeoutMs_ = kWaitForever;
  std::atomic<bool> abort_ = false;
  tTransferWait wait_;
  const volatile u32* statusWord_ = nullptr;
  const volatile u32* tail_ = nullptr;
  u8 lastTail_ = 0;
  u32 writes_ = 0;
};

}  // namespace nQelPellam100
