/*
 * Places the public members at their register offsets: descriptive values as readable, DMA control
 * and scratch as storage.
 */
#include "model/bridge/identity.h"

namespace model {

tBridgeIdentity::tBridgeIdentity(tBoard& board) : tDevice(board) {
  readable(0x000, signature);
  readable(0x00C, dmaGeometry);
  readable(0x01C, firstDMAChannel);
  storage(0x0A4, dmaControl);
  storage(0x200, scratch);
  readable(0x1090, windowSizeLog2);
}

}  // namespace model
