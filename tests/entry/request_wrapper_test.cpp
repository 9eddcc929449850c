#include <qel/kernel/pool.h>

#include <array>

#include "platform/hosted/hrt/module.h"
#include "platform/hosted/kernel/clock.h"
#include "tests/support/module_fixture.h"

namespace {

using hosted::moduleHost;
using enum hosted::tDispatchRoutine;

class RequestWrapper : public tModuleFixture {
 protected:
  RequestWrapper() { pkgSetWDMWrapperLoadStateAndGetGUID(1); }

  /// Answers the request as the platform layer got it.
  static tIrp pnp(tDeviceObject& device, u8 minor, tIrp request = {.status = kNtUnsuccessful}) {
    request.majorFunction = kIrpPnp;
    request.minorFunction = minor;
    EXPECT_EQ(pkgWDMWrapperHandleIrp(&device, &request), kNtSuccess);
    return moduleHost().requests.back().request;
  }

  static void expectRefusedWithoutMemory(tDeviceObject& device, u8 minor) {
    const size_t dispatched = moduleHost().requests.size();
    tIrp request = {.majorFunction = kIrpPnp, .minorFunction = minor};
    hosted::failAllocation(1);
    EXPECT_EQ(pkgWDMWrapperHandleIrp(&device, &request), kNtInsufficientResources);
    EXPECT_EQ(request.status, kNtInsufficientResources);
    EXPECT_TRUE(request.completed);
    EXPECT_EQ(moduleHost().requests.size(), dispatched);
  }

  static size_t blocks() { return hosted::liveResourceCount("pool block 'hrt '"); }

  tDeviceObject first, second;
};

TEST_F(RequestWrapper, RoutesByMajorFunction) {
  const struct {
    u8 major;
    hosted::tDispatchRoutine routine;
    std::uintptr_t information;
    std::vector<u32> events;
  } cases[] = {
      {0, kGeneral, 0, {2}}, {2, kGeneral, 0, {}}, {18, kGeneral, 0, {3}},      {14, kGeneral, 5, {}},
      {15, kGeneral, 5, {}}, {22, kPower, 5, {}},  {23, kSystemControl, 5, {}}, {27, kPnp, 5, {}},
  };
  moduleHost().dispatchStatus = kNtAccessDenied;
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.major});
    moduleHost().packageEvents.clear();
    moduleHost().requests.clear();
    tIrp request = {.majorFunction = c.major, .minorFunction = kPnpSurpriseRemoval, .information = 5};
    EXPECT_EQ(pkgWDMWrapperHandleIrp(&first, &request), kNtAccessDenied);
    ASSERT_EQ(moduleHost().requests.size(), 1u);
    EXPECT_EQ(moduleHost().requests[0].routine, c.routine);
    EXPECT_EQ(moduleHost().requests[0].request.information, c.information);
    std::vector<u32> events;
    for (const auto& event : moduleHost().packageEvents) events.push_back(event.kind);
    EXPECT_EQ(events, c.events);
  }

  tIrp read = {.majorFunction = kIrpRead};
  EXPECT_EQ(pkgWDMWrapperHandleIrp(&first, &read), kNtUnsuccessful);
  EXPECT_FALSE(read.completed);
}

TEST_F(RequestWrapper, AContextLastsFromTheFirstStartToTheRemoval) {
  expectRefusedWithoutMemory(first, kPnpStartDevice);
  const struct {
    tDeviceObject& device;
    u8 minor;
    size_t contexts;
  } steps[] = {
      {first, kPnpRemoveDevice, 0}, {first, kPnpStartDevice, 1},     {first, kPnpStartDevice, 1},
      {second, kPnpStartDevice, 2}, {first, kPnpSurpriseRemoval, 2}, {first, kPnpRemoveDevice, 1},
      {first, kPnpStartDevice, 2},  {first, kPnpRemoveDevice, 1},    {second, kPnpRemoveDevice, 0},
  };
  for (const auto& step : steps) {
    pnp(step.device, step.minor);
    pkgSetWDMWrapperLoadStateAndGetGUID(0);  // must leave the list alone
    EXPECT_EQ(blocks(), step.contexts) << "step " << &step - steps;
  }
}

TEST_F(RequestWrapper, OnlyAnUnansweredBusQueryOfAStartedDeviceGetsAnEmptyList) {
  pnp(first, kPnpStartDevice);
  EXPECT_EQ(pnp(second, kPnpQueryDeviceRelations).information, 0u);
  EXPECT_EQ(pnp(first, kPnpQueryDeviceRelations, {.relationType = kRemovalRelations}).information, 0u);
  EXPECT_EQ(pnp(first, kPnpQueryDeviceRelations, {.information = 8}).information, 8u);
  expectRefusedWithoutMemory(first, kPnpQueryDeviceRelations);

  const tIrp answered = pnp(first, kPnpQueryDeviceRelations);
  EXPECT_EQ(answered.status, kNtSuccess);
  auto* count = reinterpret_cast<u32*>(answered.information);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(*count, 0u);
  ExFreePoolWithTag(count, poolTag("hrt "));
  pnp(first, kPnpRemoveDevice);
}

using RequestWrapperThreaded = RequestWrapper;

TEST_F(RequestWrapperThreaded, DevicesComeAndGoOnThreadsOfTheirOwn) {
  constexpr int kRounds = 200;
  std::array<tDeviceObject, 4> devices{};
  std::vector<hosted::tThread> threads;
  for (tDeviceObject& device : devices) {
    threads.emplace_back([&device] {
      for (int round = 0; round < kRounds; ++round) {
        for (const u8 minor : {kPnpStartDevice, kPnpQueryDeviceRelations, kPnpRemoveDevice}) {
          tIrp request = {.majorFunction = kIrpPnp, .minorFunction = minor};
          EXPECT_EQ(pkgWDMWrapperHandleIrp(&device, &request), kNtSuccess);
          if (minor == kPnpQueryDeviceRelations) {
            ASSERT_NE(request.information, 0u) << "the device has lost its context";
            ExFreePoolWithTag(reinterpret_cast<void*>(request.information), poolTag("hrt "));
          }
        }
      }
    });
  }
  for (hosted::tThread& thread : threads) thread.join();
  EXPECT_EQ(blocks(), 0u);
}

}  // namespace
