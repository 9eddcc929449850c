#include <cstring>

#include "model/accessories/port.h"
#include "model/modules/common_block.h"
#include "platform/hosted/hrt/socket.h"
#include "platform/hosted/hrt/sync.h"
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
  if (common == nullptr) {
    EXPECT_THAT(module.caps.productID(), testing::AnyOf(0x3A2B, 0x3A31, 0x3A7B));
    return;
  }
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

TEST_P(EveryFamily, AnAccessoryPluggedInReachesUserMode) {
  tPluggedModule module(*GetParam());
  auto* port = module.board.find<model::tAccessoryPort>();
  // Falun, Jastro, the 8676 and the next-generation Vibrex have no accessory connector.
  if (port == nullptr) {
    EXPECT_THAT(module.caps.productID(), testing::AnyOf(0x3A53, 0x3A54, 0x3A58, 0x3A6D));
    return;
  }
  tStatus2 status;
  module.attach(status);
  module.open(status);
  ASSERT_EQ(describe(status), "0");

  constexpr char kSocket[] = "nQelVarnel100::tAccEventQueueDispatcher";
  constexpr u32 kDequeue = 1, kOpen = 2, kClose = 3;
  hosted::tUserEvent wake;
  ASSERT_EQ(hosted::callSocket(kSocket, kOpen, packed(wake.handle()))->statusCode, kSuccess);
  port->plug();
  // The 8535 leaves its connector to the task that uses it, and the Quarro watches only its amplifiers' lines.
  const bool watched = module.caps.productID() != 0x3A2B && module.caps.productID() != 0x3A7B;
  ASSERT_EQ(wake.wait(5000), watched);
  std::vector<u8> expected(21);
  if (watched) std::memcpy(&expected[4], module.guid.getWords().data(), 16);
  EXPECT_EQ(hosted::callSocket(kSocket, kDequeue, {}, 21)->data, expected) << "code 0: plugged in";
  hosted::callSocket(kSocket, kClose);
  module.close(status);
  EXPECT_EQ(describe(status), "0");
}

INSTANTIATE_TEST_SUITE_P(, EveryFamily, testing::ValuesIn(families()), nameOf);

}  // namespace
}  // namespace host
