#include "frame/device_codes.h"
#include "model/bridge/fpga_configuration.h"
#include "model/modules/common_block.h"
#include "platform/hosted/routing/routing.h"
#include "tests/system/model_fixture.h"

// What a load failure leaves out, on every model: the device opens and publishes only the failure. Where the failure
// is found after the family's resources exist, its routing node is still made, but its pools are not, and no
// interrupt is taken.
namespace host {
namespace {

using namespace nDriverControl;

struct tOutcome {
  std::string reservation;
  bool routed;
  size_t published;
  bool interrupts;
  /// What the close took from the global pool.
  std::vector<std::string> removed;

  bool operator==(const tOutcome&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const tOutcome& outcome) {
    return out << "{reservation " << outcome.reservation << ", routed " << outcome.routed << ", published "
               << outcome.published << ", interrupts " << outcome.interrupts << ", removed "
               << testing::PrintToString(outcome.removed) << "}";
  }
};

using LoadFailure = tModelFixture;

TEST_P(LoadFailure, LeavesOutWhatComesAfterIt) {
  const tDeviceCaps& caps = *GetParam();
  const auto outcomeOf = [&](const std::function<void(tPluggedModule&)>& plant, u32 openCode = kOpenWithValue) {
    tPluggedModule module(caps);
    tStatus2 status;
    module.attach(status);
    plant(module);
    module.control(openCode, status, openCode == kOpenWithValue ? packed(1u) : std::vector<u8>{});
    EXPECT_EQ(describe(status), "0");
    tStatus2 reserved;
    auto identifier = module.identifier("anything");
    nQelRokkel100::tResourcePool::instance(reserved)->reserveResource(identifier, nullptr, reserved);
    tOutcome outcome{describe(reserved),
                     hosted::findRoutingNode(module.guid) != nullptr,
                     hosted::publishedResourceCount(),
                     module.node().isInterruptConnected(),
                     {}};
    hosted::forgetPoolChanges();
    module.close(status);
    for (const hosted::tPoolChange& change : hosted::poolChanges()) {
      if (!change.added) outcome.removed.push_back(change.resource);
    }
    EXPECT_EQ(describe(status), "0");
    return outcome;
  };
  const tOutcome clean = outcomeOf([](tPluggedModule&) {});
  ASSERT_TRUE(clean.routed || familyNameOf(caps) == "Quarro") << "the Quarro has no routing node";
  ASSERT_GT(clean.published, 1u);
  EXPECT_EQ(clean.removed, std::vector<std::string>{"device"});
  // The failure's own entry goes first.
  const std::vector<std::string> both = {"other", "device"};

  // The Falun's own open needs no open value.
  const bool needsOpenValue = familyNameOf(caps) != "Falun";
  const tOutcome missing{"-201427 (tDriverLoadFailureResourcePool:89)", false, 1, false, both};
  EXPECT_EQ(outcomeOf([](tPluggedModule&) {}, kOpen), needsOpenValue ? missing : clean) << "without an open value";
  // The Ilvar and the Quarro have no FPGA version to check, nor its configuration.
  if (!caps.fpga.check) return;
  const auto unconfigured = [](tPluggedModule& module) {
    module.board.get<model::tFPGAConfigurationEngine>().configured = false;
  };
  EXPECT_EQ(outcomeOf(unconfigured), (tOutcome{"-201166 (tDriverLoadFailureResourcePool:89)", false, 1, false, both}))
      << "FPGA not configured";
  // The 8535 keeps its version in a map of its own.
  const auto tooOld = [](tPluggedModule& module) {
    if (auto* common = module.board.find<model::tCommonBlock>()) common->version = 0;
  };
  if (familyNameOf(caps) != "PXIe_8535") {
    EXPECT_EQ(outcomeOf(tooOld),
              (tOutcome{"-201168 (tDriverLoadFailureResourcePool:89)", clean.routed, 1, false, both}))
        << "FPGA too old";
  }
}

INSTANTIATE_TEST_SUITE_P(, LoadFailure, testing::ValuesIn(supportedModels()), nameOf);

}  // namespace
}  // namespace host
