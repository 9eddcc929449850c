#include "drivers/parts/controller_input.h"

#include "bus/interrupts/demultiplexer.h"
#include "drivers/parts/input_single_point.h"
#include "regmaps/controller/ai.h"
#include "regmaps/controller/triggers.h"

namespace nQelVarnel100 {

void tControllerInput::connectToModule(std::span<const tModuleLine> lines, bool releasesPins, tStatus2& status) {
  tTriggers* const triggers = chipset_.bus().getTriggers(status);
  tAI* const analogInput = chipset_.bus().getAI(status);
  if (status.isFatal()) return;
  for (const auto& [line, signal] : lines) {
    triggers->writeLow7Bits(triggers->reg0CFArray.at(line, status), signal, status);
    triggers->reg0CE.writeBits(tBits(line), 1, status);
  }
  if (releasesPins) triggers->reg0A4.writeRegister(0, status);
  triggers->readStatusRegister(status);
  analogInput->reg01A.writeBit11(1, status);
  analogInput->readStatusRegister(status);
}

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
