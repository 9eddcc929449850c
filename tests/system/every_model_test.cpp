#include "tests/system/model_fixture.h"

// What holds for every driver. A family joins these tests through its file in host/families/.
namespace host {
namespace {

using namespace nDriverControl;

std::string outcomeOf(const std::optional<tStepResult>& failure) {
  return failure ? failure->name + ": " + describe(failure->status) : "ok";
}

using EveryModel = tModelFixture;

TEST_P(EveryModel, RunsItsTasks) {
  tPluggedModule module(*GetParam());
  EXPECT_EQ(outcomeOf(runDevice(module)), "ok");
}

TEST_P(EveryModel, RunsSimulated) {
  tPluggedModule module(*GetParam(), true);
  EXPECT_EQ(outcomeOf(runDevice(module)), "ok");
}

INSTANTIATE_TEST_SUITE_P(, EveryModel, testing::ValuesIn(supportedModels()), nameOf);

using EveryFamily = tModelFixture;

TEST_P(EveryFamily, WorksAfterASecondOpenAndAfterEachReset) {
  tPluggedModule module(*GetParam());
  tStatus2 status;
  module.attach(status);
  module.open(status);
  const size_t published = hosted::publishedResourceCount();
  runTasks(module, status);
  module.close(status);
  EXPECT_EQ(hosted::publishedResourceCount(), 0u);

  std::vector<u32> ways = {kOpen, kSoftReset};
  // Only a module with an FPGA can reboot its bridge.
  if (module.caps.fpga.check && !module.family.refusesReboot) ways.push_back(kResetWithReboot);
  for (const u32 way : ways) {
    module.control(way, status);
    EXPECT_EQ(module.selfTest(status), std::ranges::count(module.family.withoutSelfTest, module.caps.productID()) == 0)
        << "after code " << way;
    runTasks(module, status);
    ASSERT_EQ(describe(status), "0") << "after code " << way;
    EXPECT_EQ(hosted::publishedResourceCount(), published);
  }
  // The driver is deleted while open.
}

INSTANTIATE_TEST_SUITE_P(, EveryFamily, testing::ValuesIn(families()), nameOf);

}  // namespace
}  // namespace host
