#include "drivers/parts/controller_input.h"

#include "bus/interrupts/demultiplexer.h"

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
  tZorbelKRX9Bus& bus = chipset_.bus();
  tStatusPushMemoryManager* const statusPush = bus.getStatusPushManager(status);
  tZorbelDMAChannel* const dmaChannel = bus.getDMAChannel(0, status);
  if (status.isFatal()) return;
  const tInputHWTSPHardware hardware{.statusPush = *statusPush,
                                     .statusPushChannel = 0,
                                     .streamCircuit = streamCircuit,
                                     .dmaChannel = *dmaChannel,
                                     .listChunkSize = chipset_.getTransferSize(),
                                     .maximumTransferSize = kCounterParameterWord,
                                     .errorResolver = errorResolver_,
                                     .dmaConfiguration = bus.getDMAConfiguration()};
  singlePoint_ = make<tKRX9InputHWTSPControllerPrimitive>(status, hardware, timing, timing, status);
}

void tControllerInput::destroyEngine() {
  translator_.reset();
  chipset_.setEngineDispatcher(tKRX9InterruptDemultiplexer::kAnalogInputPlace, nullptr);
  dispatcher_.reset();
}

}  // namespace nQelVarnel100
