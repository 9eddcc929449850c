/*
 * Builds the module's side of a scanning board and connects its channel interface, scan FIFO and
 * stream circuit to the timer that clocks them.
 */
#include "model/recipes/scanning_module.h"

#include "model/controller/analog_input.h"
#include "model/modules/scanning/brisa_front_end.h"
#include "model/modules/scanning/channel_interface.h"
#include "model/modules/scanning/gorsk_timing_engine.h"

namespace model {

void addScanningModule(tBoard& board, const tScanningModule& module) {
  tEndpoint& endpoint = board.add<tEndpoint>(kScanningModuleBase);
  board.add<tCommonBlock>(kScanningModuleBase, module.identity);
  tScanFifo& fifo = board.add<tScanFifo>(endpoint);
  tChannelInterface& frontEnd = board.add<tChannelInterface>(endpoint, fifo, module.scanCapacity);
  // The controller's analog input must exist already, even for a module with a timing engine,
  // which then takes its place as the timer to connect.
  tInputTimer* timer = &board.get<tAnalogInput>();
  if (module.hasTimingEngine) timer = &board.add<tGorskTimingEngine>(endpoint);
  timer->connect({
      .convertPoint = [&frontEnd] { return frontEnd.convertPoint(); },
      .pop = [&fifo] { return fifo.isEmpty() ? std::nullopt : std::optional(fifo.pop()); },
      .circuit = &board.add<tStreamCircuit>(kScanningStreamCircuitBase),
  });
  if (module.hasChannelGroups) board.add<tBrisaFrontEnd>(kScanningModuleBase);
}

}  // namespace model
