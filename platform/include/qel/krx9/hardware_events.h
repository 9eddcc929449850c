#pragma once

#include <qel/status/status2.h>

namespace nQelKRX9R100 {

/// Hears what happens to the hardware under a transfer, mostly on the interrupt path. Every observer has to handle
/// errors and notices; the other events it may ignore.
class iHardwareEventObserver {
 public:
  virtual ~iHardwareEventObserver() = default;

  /// The transfer has failed, by an overflow for example.
  virtual void onError(i32 code) = 0;

  /// Something beside the transfer has ended it, a change of accessory for example.
  virtual void onNotice(i32 code) = 0;

  virtual void onStarted() {}
  virtual void onDataReady() {}
  virtual void onDone() {}
  virtual void onAbortComplete() {}
  virtual void onStopped() {}
};

/// The source of those events for one timing engine. It serves one observer, which it does not own.
class iHardwareEventNotifier {
 public:
  virtual ~iHardwareEventNotifier() = default;

  virtual void attach(iHardwareEventObserver* observer, tStatus2& status) = 0;
  virtual void detach(tStatus2& status) = 0;
};

}  // namespace nQelKRX9R100
