/*
 * Assembles the simulated board of a module with resampling timing engines: bridge and storage,
 * then the shared blocks at the offsets that the description gives, then a task manager, a FIFO
 * and a stream circuit for each engine. On an input engine, a sample clock from the task manager
 * converts a point into the FIFO, and a streaming circuit drains the FIFO and delivers the data
 * through the endpoint.
 */
#include "model/recipes/resampling_module.h"

#include <algorithm>

#include "model/controller/stream_circuit.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/frequency_measurer.h"
#include "model/modules/resampling/shared_blocks.h"
#include "model/modules/resampling/shared_errors.h"
#include "model/modules/resampling/table_fifo.h"
#include "model/modules/resampling/task_manager.h"
#include "model/modules/resampling/temperature_sensors.h"
#include "model/modules/teds/teds_engine.h"
#include "model/recipes/chips.h"
#include "model/recipes/storage.h"
#include "model/serial/spi_flash.h"

namespace model {
namespace {

constexpr u32 kBase = kResamplingModuleBase;

// Engine 0 gets 0x24000, engine 1 gets 0x26000 and so on.
constexpr u32 streamCircuitBase(u32 n) { return kBase + 0x4000 + 0x2000 * n; }

// A point waits in the FIFO unless the circuit streams. There is none while the table names a channel that the task
// manager has not committed.
void addEngine(tBoard& board, const tEngineBases& bases, tEndpoint& endpoint, u32 n) {
  tTaskManager& engine = board.add<tTaskManager>(kBase + bases.taskManager, endpoint, n);
  tTableFifo& fifo = board.add<tTableFifo>(kBase + bases.fifoAdapter, streamCircuitBase(n));
  tStreamCircuit& circuit = board.add<tStreamCircuit>(streamCircuitBase(n));

  fifo.onOverflow = [&engine] { engine.interrupts.raise(tTaskManager::kFifoError); };
  // An output engine keeps its blocks and the overflow interrupt but gets no handler, so its
  // sample clocks convert nothing here.
  if (bases.direction == kOutputEngine) return;
  engine.onSampleClock([&fifo, &circuit, &endpoint, n](u32 committed, u32 point) {
    const auto isCommitted = [committed](u32 channel) { return (committed & bit(channel)) != 0; };
    // The order matters: convertPoint() must not run while a listed channel is uncommitted. An
    // empty list passes the first test, which leaves the decision to convertPoint().
    if (!std::ranges::all_of(fifo.channels(), isCommitted) || !fifo.convertPoint(point)) return;
    if (!circuit.isStreaming()) return;
    // Draining to the end also sends the points that waited while the circuit was not streaming,
    // in the same push as the new one.
    std::vector<u32> values;
    while (const std::optional<u32> value = fifo.pop()) values.push_back(*value);
    endpoint.push(n + 1, circuit.deliver(values));
  });
}

}  // namespace

void addResamplingModule(tBoard& board, const tResamplingModule& module) {
  addBridge(board);
  addStorage(board, module.store);
  tEndpoint& endpoint = board.add<tEndpoint>(kBase);
  board.add<tCommonBlock>(kBase, module.identity);
  // The constructor looks up the SPI flash, so addStorage() has to come first.
  board.add<tFlashControl>(kBase + module.flashControl);
  board.add<tChannelErrors>(kBase + module.channelErrors, module.channelErrorKinds);
  // This block takes a mask, so the bit number is shifted here; the interrupting blocks below take
  // the number itself.
  board.add<tSharedErrors>(kBase + module.sharedResources.base, endpoint, bit(module.sharedResources.interruptBit));
  board.add<tClocking>(kBase + module.clocking.base, endpoint, module.clocking.interruptBit);
  board.add<tTemperatureSensors>(kBase + module.sensors.base, endpoint, module.sensors.interruptBit);
  if (module.teds) board.add<tResamplingTEDSEngine>(kBase + module.teds->base, endpoint, module.teds->interruptBit);
  if (module.frequencyMeasurer) board.add<tFrequencyMeasurer>(kBase + *module.frequencyMeasurer);
  if (module.powerSupply) board.add<tPowerSupplyMonitor>(kBase + *module.powerSupply);

  // The count runs on into the extra circuits: after two engines, the first extra one has n = 2
  // and lies at 0x28000.
  u32 n = 0;
  for (const tEngineBases& bases : module.engines) addEngine(board, bases, endpoint, n++);
  for (u32 extra = 0; extra < module.extraStreamCircuits; ++extra) board.add<tStreamCircuit>(streamCircuitBase(n++));
}

}  // namespace model
