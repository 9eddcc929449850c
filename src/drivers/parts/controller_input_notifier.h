#pragma once

#include "drivers/parts/event_notifier.h"
#include "primitives/timing/input_timing_controller.h"

namespace nQelVarnel100 {

/// The notifier of the timing controller's analog-input engine.
class tKRX9InputEventNotifierAdapter final : public tEventNotifierAdapterBase {
 public:
  tKRX9InputEventNotifierAdapter(tKRX9InputTimingControllerPrimitive& timing, iChannelPrimitive& channels)
      : tEventNotifierAdapterBase(timing, timing, timing.getCompanionEngine(), channels), timing_(timing) {}

 private:
  bool isFiniteRun() const override { return timing_.isInStateTwo(); }

  const tKRX9InputTimingControllerPrimitive& timing_;
};

}  // namespace nQelVarnel100
