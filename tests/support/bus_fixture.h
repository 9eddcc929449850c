#pragma once

#include <memory>
#include <vector>

#include "bus/dma/page_list.h"
#include "bus/interrupts/demultiplexer.h"
#include "bus/interrupts/interrupt_proxy.h"
#include "bus/mapped_block.h"
#include "bus/zorbel_krx9_bus.h"
#include "model/core/slot.h"
#include "model/recipes/chips.h"
#include "tests/support/access_matchers.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {

/// Every block that the timing controller has.
inline constexpr tDeviceRegisterLayout kControllerLayout{
    .analogInput = nControllerBlocks::kAnalogInput,
    .analogOutput = nControllerBlocks::kAnalogOutput,
    .boardServices = nControllerBlocks::kBoardServices,
    .busInterface = nControllerBlocks::kBusInterface,
    .counter = nControllerBlocks::kCounters,
    .digitalInput = nControllerBlocks::kDigitalInput,
    .digitalOutput = nControllerBlocks::kDigitalOutput,
    .endpoint = nControllerBlocks::kEndpoint,
    .streamCircuit = nControllerBlocks::streamCircuits(7),
    .triggers = nControllerBlocks::kTriggers,
};

/// For a module that has an FPGA in place of the timing controller.
inline constexpr tDeviceRegisterLayout kBridgeOnlyLayout{};

/// A modelled module in a slot, opened the way a driver opens it: the bus, the interrupt proxy and, where the layout
/// has an endpoint, the demultiplexer and the status-push pages. The proxy starts detached and the record empty.
/// The board has the bridge, and the timing controller if the layout has board services; a test adds the rest.
class tBusRig {
 public:
  /// The layout must outlive the rig.
  explicit tBusRig(const tDeviceRegisterLayout& layout = kControllerLayout);
  ~tBusRig() { close(); }

  /// Closes what was open, and opens the module again with a clean status.
  void open();
  void close();

  /// From here on an event in the model reaches its handler at the next wait, or at `hosted::settle()`.
  void attachInterrupts() { proxy->attach(status); }
  void detachInterrupts();

  /// A register map on a window of its own, `offset` bytes into the BAR. It lives until `close`.
  template <class tMap>
  tMap& addMap(u32 offset, u32 statusRegisterOffset = 0) {
    const tBlockEntry entry{
        .base = offset, .size = board.barSize() - offset, .statusRegisterOffset = statusRegisterOffset};
    const auto block = std::make_shared<tMappedBlock<tMap>>(bus->getMappedBase(), entry, 0, status);
    maps_.push_back(block);
    return block->map;
  }

  /// The writes to the timing controller, with offsets from its base.
  model::tAccesses controllerWrites() const { return board.writes({.base = model::kControllerBase}); }

  model::tBoard board;
  model::tSlot slot{board};
  tStatus2 status;
  tOwned<tZorbelKRX9Bus> bus;
  tOwned<tZorbelInterruptProxy> proxy;
  tOwned<tKRX9InterruptDemultiplexer> demultiplexer;
  tKRX9PageList pushPages;

 private:
  const tDeviceRegisterLayout& layout_;
  std::vector<std::shared_ptr<void>> maps_;
};

/// The fixture for whatever works on a bus. One that needs another base too holds a tBusRig instead.
class tBusFixture : public tPlatformFixture, public tBusRig {
 protected:
  using tBusRig::tBusRig;

  /// Before the handlers that a derived fixture owns are gone.
  void TearDown() override { detachInterrupts(); }
};

}  // namespace nQelPellam100
