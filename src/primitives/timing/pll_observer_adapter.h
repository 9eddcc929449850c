#pragma once

#include <qel/krx9/hardware_events.h>
#include <qel/krx9/pll.h>

#include "frame/owned.h"

namespace nQelPellam100 {

/// Hears, as a status, what a change of a PLL's lock means for the running task.
class iErrorReporter {
 public:
  virtual ~iErrorReporter() = default;
  virtual void report(tStatus2& status) = 0;
};

/// A driver's adapter for one timing engine: PLL faults go in, and transfers attach to hear of them and of others.
class iEventNotifierAdapter : public iHardwareEventNotifier, public iErrorReporter {};

/// Turns the codes of the timing controller's PLL into statuses.
class tPLLObserverAdapter final : public iPLLObserver {
 public:
  tPLLObserverAdapter(iErrorReporter* observer, tStatus2& status);

  void onPLLEvent(i32 code) override;

 private:
  iErrorReporter* observer_;
};

/// A timing controller's standing with the device's PLL, from the registration of an observer to its own end. Without
/// a PLL or an observer there is nothing to enable.
class tPLLSubscription {
 public:
  explicit tPLLSubscription(iPLLPrimitive* pll) : pll_(pll) {}
  ~tPLLSubscription() { unregister(); }

  /// kBadPointer for null.
  void registerObserver(iEventNotifierAdapter* observer, tStatus2& status);
  iEventNotifierAdapter* getObserver() const { return observer_; }
  void setEnabled(bool enabled, tStatus2& status);

 private:
  void unregister();

  iPLLPrimitive* const pll_;
  tOwned<tPLLObserverAdapter> adapter_;
  iEventNotifierAdapter* observer_ = nullptr;
};

}  // namespace nQelPellam100
