/*
 * Adds the devices of the two chips to a board. The bridge's devices are independent of each other
 * here, but the controller's are chained: the endpoint goes to the interrupts, and these supply
 * the lines for analog input and output. Their order therefore has to stay.
 */
#include "model/recipes/chips.h"

#include "model/bridge/boot_control.h"
#include "model/bridge/config_ports.h"
#include "model/bridge/dma_engine.h"
#include "model/bridge/fpga_configuration.h"
#include "model/bridge/i2c_engine.h"
#include "model/bridge/identity.h"
#include "model/bridge/interrupt_ring.h"
#include "model/bridge/sideband.h"
#include "model/bridge/spi_window.h"
#include "model/controller/analog_input.h"
#include "model/controller/analog_output.h"
#include "model/controller/board_services.h"
#include "model/controller/controller_interrupts.h"
#include "model/controller/endpoint.h"
#include "model/controller/stream_circuit.h"

namespace model {

void addBridge(tBoard& board) {
  board.add<tBridgeIdentity>();
  board.add<tInterruptRing>();
  board.add<tDMAEngine>();
  board.add<tConfigPorts>();
  board.add<tSPIWindow>();
  board.add<tI2CEngine>();
  board.add<tFPGAConfigurationEngine>();
  board.add<tSideband>();
  board.add<tBootControl>();
}

void addTimingController(tBoard& board, u32 streamCircuits) {
  board.add<tBoardServices>(kControllerBase);
  // Recipes fetch this endpoint and the analog input from the board later, so they must call this
  // function first.
  tEndpoint& endpoint = board.add<tEndpoint>(kControllerBase);
  tControllerInterrupts& interrupts = board.add<tControllerInterrupts>(endpoint);
  board.add<tAnalogInput>(endpoint, interrupts.analogInput);
  board.add<tAnalogOutput>(endpoint, interrupts.outputTimer);
  // The circuits lie 0x2000 apart: the default five start at 0x24000 and the last is at 0x2C000.
  for (u32 n = 0; n < streamCircuits; ++n) board.add<tStreamCircuit>(kControllerBase + 0x4000 + 0x2000 * n);
}

}  // namespace model
