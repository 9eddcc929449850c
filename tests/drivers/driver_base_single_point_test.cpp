#include "bus/dma/page_list.h"
#include "bus/single_point/input_controller.h"
#include "primitives/transfer/input_hwtsp_controller.h"
#include "supervisors/reservation/primitive_pool.h"
#include "tests/support/device_fixture.h"

// The input single point that a scanning family builds over its stream circuit is given the counter parameter word,
// 256, as the largest transfer: a record longer than that goes out in transfers of a size that divides both.
namespace nQelVarnel100 {
namespace {

class DriverBaseSinglePoint : public tDeviceFixture {
 protected:
  DriverBaseSinglePoint() : tDeviceFixture("8562") {}
};

TEST_F(DriverBaseSinglePoint, TheLargestTransferIsTheCounterParameterWord) {
  constexpr u32 kCircuit = 0x3C000;
  ASSERT_EQ(open(), kSuccess);
  auto& pool = get<nQelBaskel100::tPrimitivePool<tKRX9InputHWTSPControllerPrimitive>>("InputHWTSPControllerPrimitive");
  tStatus2 status;
  tZorbelInputHWTSPController* const controller = pool.getPrimitive()->getController(status);
  ASSERT_NE(controller, nullptr);
  tKRX9PageList ring;
  // Each row: values of four bytes in a record, and the transfer size written to the stream circuit's register 0x81C.
  const std::pair<u32, u32> cases[] = {{63, 256}, {67, 16}, {127, 256}};
  for (const auto& [values, transfer] : cases) {
    controller->parameters().valuesPerSample = values;
    controller->attachDMAChannel(status);
    ring.allocate(controller->getRingBytes(), 0, status);
    controller->setSampleBuffer(ring, status);
    board.clearRecord();
    controller->configureStreamCircuit(status);
    EXPECT_EQ(status.getCode(), kSuccess) << values;
    EXPECT_THAT(board.writesTo(kCircuit + 0x81C), testing::ElementsAre(transfer)) << values;
    controller->restoreStreamCircuit(status);
    controller->detachSampleBuffer();
    controller->releaseDMAChannel(status);
    ring.free();
  }
}

}  // namespace
}  // namespace nQelVarnel100
