#include "drivers/parts/controller_input.h"

#include "bus/interrupts/demultiplexer.h"
#include "drivers/parts/input_single_point.h"

namespace nQelVarnel100 {

void tControllerInput::createEngine(tStatus2& status) {
  tAIEngineRecord* const engine = chipset_.bus().getAIEngine(status);
  if (status.isFatal()) return;
  dispatcher_ = make<tKRX9AIInterruptDispatcher>(status, engine->map);
  if (status.isFatal()) return;
  chipset_.setEngineDispatcher(tKRX9InterruptDemultiplexer::kAnalogInputPlace, dispatcher_.get());
  translator_ = make<tKRX9AITranslator>(status, *engine, *dispatcher_);
}

void tControllerInput::createSinglePoint(tStreamCircuitRegMap& streamCircuit,
                                         tKRX9InputTimingControllerPrimitive* timing, tStatus2& status) {
  tStatusPushMemoryManager* const statusPush = chipset_.bus().getStatusPushManager(status);
  if (status.isFatal()) return;
  singlePoint_ =
      createInputSinglePoint(chipset_, 0, *statusPush, 0, streamCircuit, errorResolver_, *timing, *timing, status);
}

void tControllerInput::destroyEngine() {
  translator_.reset();
  chipset_.setEngineDispatcher(tKRX9InterruptDemultiplexer::kAnalogInputPlace, nullptr);
  dispatcher_.reset();
}

}  // namespace nQelVarnel100
