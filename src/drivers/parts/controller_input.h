#pragma once

#include "bus/interrupts/controller_dispatchers.h"
#include "drivers/base/chipset.h"
#include "drivers/parts/controller_layout.h"
#include "primitives/timing/input_timing_controller.h"
#include "primitives/transfer/ai_error_resolver.h"
#include "primitives/transfer/input_hwtsp_controller.h"

namespace nQelVarnel100 {

/// The blocks of a timing controller that is used for input, and whose digital blocks are not.
inline constexpr tDeviceRegisterLayout kControllerInputLayout = [] {
  tDeviceRegisterLayout layout = kControllerLayout;
  layout.analogInput = nControllerBlocks::kAnalogInput;
  layout.mappedIO[0] = kInputStreamMappedIO;
  return layout;
}();

/// One of the trigger block's lines to the module, and the signal that it carries.
struct tModuleLine {
  u32 line;
  u32 signal;
};

/// Those of the modules that clock the engine themselves.
inline constexpr tModuleLine kModuleClockedLines[] = {{0, 0x27}, {1, 0x28}};

/// What stands around the input timing controller on every module that acquires on the timing controller's
/// analog-input engine. The family makes its FIFO adapter and its kind of timing controller between the two halves.
class tControllerInput {
 public:
  explicit tControllerInput(tChipset& chipset) : chipset_(chipset) {}

  /// Sends the engine's signals to the module. `releasesPins` also makes inputs of the controller's own trigger pins.
  void connectToModule(std::span<const tModuleLine> lines, bool releasesPins, tStatus2& status);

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
