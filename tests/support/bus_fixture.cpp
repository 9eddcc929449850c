/*
 * Builds the modelled board and opens the bus objects on it, each from the ones before it. `open`
 * begins with `close`, so it serves the first opening and a reopening alike. It stops early on a
 * fatal status or a layout without an endpoint, and what comes later then stays null.
 */
#include "tests/support/bus_fixture.h"

#include "bus/status_push/memory_manager.h"

namespace nQelPellam100 {

tBusRig::tBusRig(const tDeviceRegisterLayout& layout)
    : board(layout.controllerOffset + layout.controllerLength), layout_(layout) {
  model::addBridge(board);
  if (layout.boardServices.isPresent()) model::addTimingController(board, layout.streamCircuit.count);
  open();
  EXPECT_EQ(status.getCode(), kSuccess) << "opening the module";
  board.clearRecord();
}

void tBusRig::open() {
  close();
  releaseStatus2(status);

  tRegisterLayouts layouts;
  layouts.append(&layout_);
  bus = make<tZorbelKRX9Bus>(status, false, slot.node(), layouts, tGUID(), status);
  if (status.isFatal()) return;
  proxy = make<tZorbelInterruptProxy>(status, bus->getInterruptQueue(), bus->getPlatformDevice(),
                                      bus->getBridgeWindow(), false, status);
  if (status.isFatal() || !layout_.endpoint.isPresent()) return;

  demultiplexer = make<tKRX9InterruptDemultiplexer>(status, *bus->getEndpoint(status), status);
  proxy->addHandler(demultiplexer.get(), 0, status);
  tStatusPushMemoryManager& statusPush = *bus->getStatusPushManager(status);
  pushPages.allocate(statusPush.getBufferSize(), 0, status);
  statusPush.setPages(pushPages, status);
}

// The order matters: interrupts stop first, the proxy goes before the bus whose queue and window
// it was built on, and the pages are freed after the bus that was given them.
void tBusRig::close() {
  detachInterrupts();
  maps_.clear();
  demultiplexer.reset();
  proxy.reset();
  bus.reset();
  pushPages.free();
}

void tBusRig::detachInterrupts() {
  tStatus2 own;
  if (proxy != nullptr && proxy->isAttached()) proxy->detach(own);
}

}  // namespace nQelPellam100
