#pragma once

#include <atomic>

#include "accessories/event_handler.h"
#include "primitives/channels/channel_primitive.h"
#include "primitives/fifo/fifo_adapter.h"
#include "primitives/member_listener.h"
#include "primitives/timing/input_interrupt_controller.h"
#include "primitives/timing/pll_observer_adapter.h"

namespace nQelVarnel100 {

/// Passes what befalls one timing engine on to the transfer that is attached, if any. Events come on the interrupt
/// path and from the accessory thread; all but a PLL's stop the engine first.
class tHardwareEventNotifierBase : public iEventNotifierAdapter, public iAccessoryEventHandler {
 public:
  explicit tHardwareEventNotifierBase(iTaskSteps& engine) : engine_(engine) {}

  void attach(iHardwareEventObserver* observer, tStatus2& status) override;
  void detach(tStatus2& status) override;
  void report(tStatus2& status) override { notifyError(status.getCode()); }
  void accessoryChanged() override;
  void accessoryUnavailable() override;

 protected:
  void stopEngine();
  void notifyError(i32 code);

 private:
  void stopWithNotice(i32 code);

  iTaskSteps& engine_;
  std::atomic<iHardwareEventObserver*> observer_ = nullptr;
};

/// The notifier of an input engine: it also hears of FIFO overflows and clock overruns, and halts the channels when a
/// finite run is over.
class tEventNotifierAdapterBase : public tHardwareEventNotifierBase {
 public:
  tEventNotifierAdapterBase(iTaskSteps& engine, iInputInterruptController& interrupts, iFIFOAdapter& fifo,
                            iChannelPrimitive& channels)
      : tHardwareEventNotifierBase(engine), interrupts_(interrupts), fifo_(fifo), channels_(channels) {}

  void attach(iHardwareEventObserver* observer, tStatus2& status) override;
  void detach(tStatus2& status) override;

 private:
  /// Whether the engine's settings end the run by a sample count.
  virtual bool isFiniteRun() const = 0;

  void onOverflow();
  void onOverrun();
  void onRunEnded();

  iInputInterruptController& interrupts_;
  iFIFOAdapter& fifo_;
  iChannelPrimitive& channels_;
  tMemberListener<tEventNotifierAdapterBase, &tEventNotifierAdapterBase::onOverflow> overflowListener_{*this};
  tMemberListener<tEventNotifierAdapterBase, &tEventNotifierAdapterBase::onOverrun> overrunListener_{*this};
  tMemberListener<tEventNotifierAdapterBase, &tEventNotifierAdapterBase::onRunEnded> runEndedListener_{*this};
};

}  // namespace nQelVarnel100
