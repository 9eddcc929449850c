#include "model/modules/common_block.h"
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

TEST_P(EveryFamily, FailsItsSelfTestOnAnotherModelNumber) {
  tPluggedModule module(*GetParam());
  tStatus2 status;
  module.attach(status);
  module.open(status);
  ASSERT_EQ(describe(status), "0");
  // The 8535 keeps its identity in a map of its own, the Ilvar in its CPLD, and the Quarro has none to test.
  auto* common = module.board.find<model::tCommonBlock>();
  if (common == nullptr) GTEST_SKIP();
  const bool hasSelfTest = std::ranges::count(module.family.withoutSelfTest, module.caps.productID()) == 0;

  common->identification ^= 1;
  tStatus2 outcome;
  EXPECT_FALSE(module.selfTest(outcome));
  EXPECT_THAT(describe(outcome), hasSelfTest ? "-200020 (tPXIe_VXDriver:289)" : "0");
  common->identification ^= 1;
  EXPECT_EQ(module.selfTest(status), hasSelfTest);
  module.close(status);
  EXPECT_EQ(describe(status), "0");
}

INSTANTIATE_TEST_SUITE_P(, EveryFamily, testing::ValuesIn(families()), nameOf);

}  // namespace
}  // namespace host
