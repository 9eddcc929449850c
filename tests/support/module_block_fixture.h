#pragma once

#include "model/controller/endpoint.h"
#include "regmaps/controller/krx_endpoint_reg_map.h"
#include "tests/support/bus_fixture.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelPellam100 {

/// A module FPGA without a timing controller, whose words start the status block. A test adds single blocks to it.
class tModuleBlockFixture : public tBusFixture {
 protected:
  static constexpr u32 kModule = 0x20000;

  tModuleBlockFixture() : tBusFixture(kBridgeOnlyLayout) {
    startInterruptDelivery(addMap<tKrxEndpointRegMap>(kModule), 0, status);
  }

  /// Gives the handler the whole status block, and attaches the interrupt.
  void serve(iInterruptHandler& handler) {
    proxy->addHandler(&handler, 0, status);
    attachInterrupts();
    EXPECT_EQ(status.getCode(), kSuccess);
    board.clearRecord();
  }

  /// The writes to a block since the last call, with offsets from its base.
  model::tAccesses takeWrites(u32 base, u32 size = 0x100) {
    const model::tAccesses writes = board.writes({base, size});
    board.clearRecord();
    return writes;
  }

  model::tEndpoint& endpoint = board.add<model::tEndpoint>(kModule);
};

/// The status that an operation leaves when it starts with a clean one.
tStatus2 outcomeOf(auto&& operation) {
  tStatus2 status;
  operation(status);
  return status;
}

}  // namespace nQelPellam100
