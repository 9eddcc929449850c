#include "model/recipes/scanning_module.h"

#include "model/controller/analog_input.h"
#include "model/modules/scanning/brisa_front_end.h"
#include "model/modules/scanning/channel_interface.h"

namespace model {

void addScanningModule(tBoard& board, const tScanningModule& module) {
  tEndpoint& endpoint = board.add<tEndpoint>(kScanningModuleBase);
  board.add<tCommonBlock>(kScanningModuleBase, module.identity);
  tScanFifo& fifo = board.add<tScanFifo>(endpoint);
  tChannelInterface& frontEnd = board.add<tChannelInterface>(endpoint, fifo, module.scanCapacity);
  board.get<tAnalogInput>().connect({
      .convertPoint = [&frontEnd] { return frontEnd.convertPoint(); },
      .pop = [&fifo] { return fifo.isEmpty() ? std::nullopt : std::optional(fifo.pop()); },
      .circuit = &board.add<tStreamCircuit>(kScanningStreamCircuitBase),
  });
  if (module.hasChannelGroups) board.add<tBrisaFrontEnd>(kScanningModuleBase);
}

}  // namespace model
