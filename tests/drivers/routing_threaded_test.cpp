#include <atomic>
#include <barrier>
#include <thread>

#include "drivers/routing/device_node.h"
#include "drivers/routing/shared_inflation.h"
#include "platform/hosted/kernel/clock.h"
#include "platform/hosted/routing/routing.h"
#include "primitives/routing/routable.h"
#include "tests/support/device_fixture.h"
#include "tests/support/module_fixture.h"

// Two devices of one family come and go at once, so that the family's shared inflations, their counts and their
// first inflations are contended. The threads meet at a barrier before each round and then run without any wait of the
// platform's clock in between, so that a missing lock shows at once under the thread checker.

namespace nQelVarnel100 {
namespace {

using hosted::liveDecompressions;
using enum tRoutingFamily;

class tIdleRoutable final : public tRoutable {
  void route(u32, u32, tStatus2&) override {}
  u32 readRegister(tStatus2&) override { return 0; }
};

class RoutingThreaded : public tModuleFixture, public testing::WithParamInterface<tRoutingFamily> {
 protected:
  static constexpr int kRounds = 20;
  static constexpr int kPairs = 200;

  /// Runs `round(device)` on two threads at once, `kRounds` times; each round starts when both are there.
  void onTwoDevices(const std::function<void(const tGUID&)>& round) {
    std::barrier meet(2);
    const auto device = [&](const tGUID& guid) {
      return [&, guid] {
        for (int n = 0; n < kRounds; ++n) {
          meet.arrive_and_wait();
          round(guid);
          meet.arrive_and_wait();
        }
      };
    };
    std::thread first(device({1, 0, 0, 0}));
    std::thread second(device({2, 0, 0, 0}));
    first.join();
    second.join();
  }

  tRoutingFamily family = GetParam();
};

TEST_P(RoutingThreaded, TwoNodesOfAFamilyShareOneComponentTable) {
  static tIdleRoutable routable;
  const std::vector<iRoutableResource*> routables(routingDataOf(family).layout.records.size(), &routable);
  std::atomic<int> failures = 0;
  std::atomic<int> notShared = 0;
  onTwoDevices([&](const tGUID& device) {
    tStatus2 status;
    createRoutingDeviceNode(family, nullptr, device, routables, 0x3F, status);
    // As further nodes of the family do.
    tSharedComponents& table = tSharedComponents::of(family);
    for (int n = 0; n < kPairs; ++n) {
      table.acquire(status);
      table.release(status);
    }
    if (liveDecompressions().size() != 1) ++notShared;
    removeRoutingDeviceNode(family, device, status);
    if (status.isFatal()) ++failures;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(notShared, 0);
  EXPECT_TRUE(liveDecompressions().empty());
}

TEST_P(RoutingThreaded, TwoRoutersOfAFamilyShareOneTopography) {
  const char* const name = routingDataOf(family).topographyClass;
  const auto first = create<iReferenceCountingTopography>(name);
  const auto second = create<iReferenceCountingTopography>(name);
  std::atomic<int> failures = 0;
  std::atomic<int> missing = 0;
  onTwoDevices([&](const tGUID& device) {
    iReferenceCountingTopography& topography = device.getWords()[0] == 1 ? *first : *second;
    i32 status = kSuccess;
    topography.acquire(status);
    for (int n = 0; n < kPairs; ++n) {
      topography.acquire(status);
      if (topography.getTopographyInformation() == nullptr) ++missing;
      topography.release(status);
    }
    topography.release(status);
    if (status != kSuccess) ++failures;
  });
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(liveDecompressions().empty());
}

// The same through the drivers: two modules of each family open and close on threads of their own.
class TwoDevicesThreaded : public tDeviceFixture, public testing::WithParamInterface<const char*> {
 protected:
  TwoDevicesThreaded() : tDeviceFixture(GetParam()) {
    tStatus2 status;
    other.attach(status);
    EXPECT_EQ(status.getCode(), kSuccess);
  }
  ~TwoDevicesThreaded() override { other.deleteDriver(); }

  host::tPluggedModule other{*host::findModel(GetParam())};
};

TEST_P(TwoDevicesThreaded, OpenAndCloseAtOnceAndLeaveNoTableBehind) {
  constexpr int kRounds = 3;
  std::atomic<int> failures = 0;
  std::atomic<int> unrouted = 0;
  const auto comeAndGo = [&](host::tPluggedModule& device) {
    return [&] {
      for (int round = 0; round < kRounds; ++round) {
        tStatus2 status;
        device.control(nDriverControl::kOpenWithValue, status, packed(u32{1}));
        if (hosted::findRoutingNode(device.guid) == nullptr) ++unrouted;
        device.close(status);
        if (status.isFatal()) ++failures;
      }
    };
  };
  {
    const hosted::tThread first(comeAndGo(module));
    const hosted::tThread second(comeAndGo(other));
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(unrouted, 0);
  EXPECT_EQ(hosted::findRoutingNode(module.guid), nullptr);
  EXPECT_TRUE(liveDecompressions().empty());
}

INSTANTIATE_TEST_SUITE_P(, TwoDevicesThreaded, testing::Values("8546", "8541", "8535"));

INSTANTIATE_TEST_SUITE_P(, RoutingThreaded, testing::Values(kGorsk, kIlvar, kPXIe_8535), [](const auto& info) {
  const std::string name = routingDataOf(info.param).topographyClass;
  return name.substr(1, name.find(':') - 1);
});

}  // namespace
}  // namespace nQelVarnel100
