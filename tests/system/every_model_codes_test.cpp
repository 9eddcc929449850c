#include "tests/system/model_fixture.h"

// The base's codes reach the base through every family's dispatcher, which serves its own codes first.
namespace host {
namespace {

using testing::IsEmpty;

struct tRequest {
  u32 code;
  std::vector<u8> in;
  size_t outSize;
};

using EveryModelCodes = tModelFixture;

TEST_P(EveryModelCodes, TheBaseAnswersWhatNoFamilyServes) {
  tPluggedModule module(*GetParam());
  tStatus2 status;
  module.attach(status);
  const auto answer = [&](const tRequest& request) {
    tStatus2 own;
    module.control(request.code, own, request.in, std::vector<u8>(request.outSize));
    return describe(own);
  };
  const auto expectEach = [&](std::initializer_list<tRequest> requests, const std::string& expected) {
    module.board.clearRecord();
    for (const tRequest& request : requests) EXPECT_EQ(answer(request), expected) << "code " << request.code;
    EXPECT_THAT(module.board.writes(), IsEmpty());
  };

  expectEach({{0, {}, 0}, {84, {}, 0}}, "-50256 (tPXIe_VXDriver:431)");
  expectEach({{41, packed(u16{0}, 1u), 1},
              {42, packed(u16{0}, 1u, u8{7}), 0},
              {43, packed(u16{0}, 1u), 1},
              {44, packed(u16{0}, 1u, u8{7}), 0},
              {45, packed(u16{0}, 1u), 1},
              {46, packed(u16{0}, 1u), 1},
              {47, {}, 0},
              {48, {}, 0},
              {49, {}, 8}},
             "-200324 (tPXIe_VXDriver:452)");

  module.open(status);
  ASSERT_EQ(describe(status), "0");
  // The storage of a device that loaded is the storage supervisor's.
  for (const auto& [request, line] : {std::pair<tRequest, u32>{{64, packed(0u), 8}, 1524},
                                      {{65, packed(0u, 1u), 1}, 1564},
                                      {{66, packed(0u, 1u, u8{7}), 0}, 1648},
                                      {{75, packed(0u, 1u), 0}, 1608}}) {
    module.board.clearRecord();
    EXPECT_EQ(answer(request), "-50150 (tPXIe_VXDriver:" + std::to_string(line) + ")") << "code " << request.code;
    EXPECT_THAT(module.board.writes(), IsEmpty());
  }
  expectEach({{63, {}, 0}, {5, {}, 0}, {6, {}, 0}, {12, {}, 0}, {13, {}, 0}}, "0");
  module.close(status);
  EXPECT_EQ(describe(status), "0");
}

// The bridge's first reboot sequence runs where the module record's reboot option asks for it: on the 8529, the 8684
// and the 8687. The 8535 has the option too, but refuses a reboot before its bridge is touched, as the modules without
// an FPGA (8541, 8698) do.
TEST_P(EveryModelCodes, ARebootRunsTheFirstSequenceOnlyWhereTheModuleRecordAsksForIt) {
  constexpr u32 kSidebandCommand = 0x688;
  constexpr u32 kFirstSequenceWrite = 0x201;
  tPluggedModule module(*GetParam());
  const u16 product = module.caps.productID();
  tStatus2 status;
  module.attach(status);
  module.open(status);
  ASSERT_EQ(describe(status), "0");
  module.board.clearRecord();
  module.control(nDriverControl::kResetWithReboot, status);
  const auto commands = module.board.writesTo(kSidebandCommand);
  if (product == 0x3A2B || product == 0x3A31 || product == 0x3A7B) {
    EXPECT_LT(status.getCode(), 0);
    EXPECT_THAT(commands, IsEmpty());
    return;
  }
  ASSERT_EQ(describe(status), "0");
  const bool first = product == 0x3A22 || product == 0x3A67 || product == 0x3A68;
  EXPECT_EQ(std::ranges::count(commands, kFirstSequenceWrite) == 1, first);
  EXPECT_FALSE(commands.empty()) << "the second sequence runs on every module";
  module.close(status);
  EXPECT_EQ(describe(status), "0");
}

INSTANTIATE_TEST_SUITE_P(, EveryModelCodes, testing::ValuesIn(supportedModels()), nameOf);

}  // namespace
}  // namespace host
