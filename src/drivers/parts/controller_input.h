#pragma once

#include "bus/interrupts/controller_dispatchers.h"
#include "drivers/base/chipset.h"
#include "primitives/timing/input_timing_controller.h"
#include "primitives/transfer/ai_error_resolver.h"
#include "primitives/transfer/input_hwtsp_controller.h"

namespace nQelVarnel100 {

/// The blocks of a timing controller that is used for input, and whose digital blocks are not.
inline constexpr tDeviceRegisterLayout kControllerInputLayout{
    .analogInput = nControllerBlocks::kAnalogInput,
    .boardServices = nControllerBlocks::kBoardServices,
    .busInterface = nControllerBlocks::kBusInterface,
    .counter = nControllerBlocks::kCounters,
    .endpoint = nControllerBlocks::kEndpoint,
    .streamCircuit = nControllerBlocks::streamCircuits(5),
    .triggers = nControllerBlocks::kTriggers,
    .mappedIO = {kInputStreamMappedIO},
    .counterMappedIO = kCounterMappedIO,
};

/// What stands around the input timing controller on every module that acquires on the timing controller's
/// analog-input engine. The family makes its FIFO adapter and its kind of timing controller between the two halves.
class tControllerInput {
 public:
  explicit tControllerInput(tChipset& chipset) : chipset_(chipset) {}

  /// The engine's interrupt dispatcher and its translator.
  void createEngine(tStatus2& status);

  /// Makes a `tTiming(timer, translator, dispatcher, arguments..., status)`; null under an error.
  template <class tTiming, class... tArguments>
  tOwned<tTiming> makeTiming(tStatus2& status, tArguments&&... arguments) {
    tAIEngineRecord* const engine = chipset_.bus().getAIEngine(status);
    if (status.isFatal()) return nullptr;
    return make<tTiming>(status, *engine, *translator_, *dispatcher_, std::forward<tArguments>(arguments)..., status);
  }

  /// The single-point controller, on status-push channel 0 and DMA channel 0.
  void createSinglePoint(tStreamCircuitRegMap& streamCircuit, tKRX9InputTimingControllerPrimitive* timing,
                         tStatus2& status);
  tKRX9InputHWTSPControllerPrimitive* getSinglePoint() const { return singlePoint_.get(); }

  // The timing controller is deleted between these two.
  void destroySinglePoint() { singlePoint_.reset(); }
  void destroyEngine();

 private:
  tChipset& chipset_;
  tOwned<tKRX9AIInterruptDispatcher> dispatcher_;
  tOwned<tKRX9AITranslator> translator_;
  tPXIe_VX_AI_HWTSPErrorResolver errorResolver_;
  tOwned<tKRX9InputHWTSPControllerPrimitive> singlePoint_;
};

}  // namespace nQelVarnel100
