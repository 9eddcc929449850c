#include "model/recipes/chips.h"

#include "model/bridge/identity.h"
#include "model/bridge/interrupt_ring.h"
#include "model/controller/board_services.h"
#include "model/controller/controller_interrupts.h"
#include "model/controller/endpoint.h"
#include "model/controller/stream_circuit.h"

namespace model {

void addBridge(tBoard& board) {
  board.add<tBridgeIdentity>();
  board.add<tInterruptRing>();
}

void addTimingController(tBoard& board, u32 streamCircuits) {
  board.add<tBoardServices>(kControllerBase);
  board.add<tControllerInterrupts>(board.add<tEndpoint>(kControllerBase));
  for (u32 n = 0; n < streamCircuits; ++n) board.add<tStreamCircuit>(kControllerBase + 0x4000 + 0x2000 * n);
}

}  // namespace model
