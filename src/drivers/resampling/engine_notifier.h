/*
 * Turns a FIFO underflow into a stopped engine and a kOutputUnderflow error for the attached
 * observer, on top of the events that the base adapter already handles.
 */
#pragma once

#include "drivers/parts/event_notifier.h"
#include "frame/device_codes.h"
#include "primitives/engines/resampling_engine.h"
#include "primitives/fifo/resampling_fifo_adapter.h"

namespace nQelVarnel100 {

/// The notifier of a resampling timing engine, whose FIFO also reports the underflow of an output task.
class tResamplingVibrexEventNotifierAdapter final : public tEventNotifierAdapterBase {
 public:
  tResamplingVibrexEventNotifierAdapter(tResamplingVibrexTimingEnginePrimitive& engine,
                                        tResamplingVibrex_FIFOAdapterPrimitive& fifo, iChannelPrimitive& channels)
      : tEventNotifierAdapterBase(engine, engine.getInterruptController(), fifo, channels),
        engine_(engine),
        fifo_(fifo) {}

  void attach(iHardwareEventObserver* observer, tStatus2& status) override {
    tEventNotifierAdapterBase::attach(observer, status);
    // The base has its observer by now, so an underflow that arrives at once has somewhere to go.
    fifo_.setSecondErrorListener(&underflowListener_, status);
  }

  void detach(tStatus2& status) override {
    tEventNotifierAdapterBase::detach(status);
    fifo_.clearSecondErrorListener(status);
  }

 private:
  bool isFiniteRun() const override { return engine_.needsTriggerListener(); }

  // The engine is stopped first, so the observer hears of the error after the stop was requested.
  void onUnderflow() {
    stopEngine();
    notifyError(kOutputUnderflow);
  }

  const tResamplingVibrexTimingEnginePrimitive& engine_;
  tResamplingVibrex_FIFOAdapterPrimitive& fifo_;
  // The FIFO is given this member's address in attach, so detach must run before the adapter is
  // destroyed.
  tMemberListener<tResamplingVibrexEventNotifierAdapter, &tResamplingVibrexEventNotifierAdapter::onUnderflow>
      underflowListener_{*this};
};

}  // namespace nQelVarnel100
