#include "platform/hosted/kernel/footprint.h"
#include "tests/system/model_fixture.h"

// What a driver keeps from one open to the next is given back when it is deleted, so no leak check sees it grow.
namespace host {
namespace {

using ReopenSweep = tModelFixture;

TEST_P(ReopenSweep, AThousandCyclesLeaveMemoryFlat) {
  tPluggedModule module(*GetParam());
  module.board.setRecording(false);
  tStatus2 status;
  module.attach(status);
  const auto heldAfterACycle = [&] {
    module.open(status);
    module.close(status);
    return std::pair(hosted::liveResourceCount(), hosted::liveBlockBytes());
  };

  const auto heldAtFirst = heldAfterACycle();
  for (int cycle = 2; cycle <= 1000; ++cycle) ASSERT_EQ(heldAfterACycle(), heldAtFirst) << "after cycle " << cycle;
  module.open(status);
  runTasks(module, status);
  EXPECT_EQ(describe(status), "0");
}

INSTANTIATE_TEST_SUITE_P(, ReopenSweep, testing::ValuesIn(families()), nameOf);

}  // namespace
}  // namespace host
