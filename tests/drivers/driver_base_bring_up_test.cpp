#include <qel/krx9/resource_names.h>

#include "bus/interrupts/source_dispatcher.h"
#include "model/controller/controller_interrupts.h"
#include "model/modules/common_block.h"
#include "platform/hosted/kernel/registry.h"
#include "platform/hosted/krx9/recorders.h"
#include "tests/support/device_fixture.h"

namespace nQelVarnel100 {
namespace {

using namespace nQelKRX9R100::nResourceNames;

class DriverBaseBringUp : public tDeviceFixture {
 protected:
  DriverBaseBringUp() : tDeviceFixture("8562") {}
};

// The counters' transfers are as long as bits 12 to 15 of bridge register 0x00C say, as a power of two.
TEST_F(DriverBaseBringUp, TheTransferSizeComesFromTheBridge) {
  for (const u32 power : {0u, 9u, 12u, 15u}) {
    board.stick(0x00C, 0xF000, power << 12);
    ASSERT_EQ(open(), kSuccess) << power;
    for (i32 counter = 0; counter < 4; ++counter) {
      EXPECT_EQ(hosted::recordOf(get<iCounterResource>(kCounterResource, counter)).transferSize, 1u << power)
          << power << ", counter " << counter;
    }
    ASSERT_EQ(close(), kSuccess);
    board.unstick(0x00C);
  }
}

struct tCountingListener : iInterruptListener {
  void onInterrupt() override { ++calls; }
  u32 calls = 0;
};

// Each counter's events reach the dispatcher that its counter resource was given, and the board's general events the
// one that the PLL was given; no event reaches another's.
TEST_F(DriverBaseBringUp, EachEnginesEventsReachItsOwnDispatcher) {
  ASSERT_EQ(open(), kSuccess);
  auto& hardware = board.get<model::tControllerInterrupts>();
  std::vector<std::pair<tInterruptSourceDispatcher*, model::tInterruptSources*>> engines;
  for (i32 counter = 0; counter < 4; ++counter) {
    engines.emplace_back(hosted::recordOf(get<iCounterResource>(kCounterResource, counter)).dispatcher,
                         &hardware.counters[counter]);
  }
  engines.emplace_back(hosted::recordOf(get<iPLLPrimitive>(kPLLResource)).dispatcher, &hardware.general);
  std::vector<tCountingListener> listeners(engines.size());
  for (size_t engine = 0; engine < engines.size(); ++engine) {
    ASSERT_NE(engines[engine].first, nullptr) << engine;
    engines[engine].first->getSlot(1).setListeners(&listeners[engine], nullptr);
  }
  for (size_t engine = 0; engine < engines.size(); ++engine) {
    engines[engine].second->raise(1 << 1);
    hosted::settle();
    for (size_t other = 0; other < engines.size(); ++other) {
      EXPECT_EQ(listeners[other].calls, other == engine ? 1u : 0u) << "engine " << engine << ", seen by " << other;
    }
    listeners[engine].calls = 0;
  }
  for (const auto& [dispatcher, sources] : engines) dispatcher->getSlot(1).setListeners(nullptr, nullptr);
}

/// The reads of the module FPGA's version and oldest compatible version, in order.
std::vector<u32> versionReads(const model::tBoard& board) {
  std::vector<u32> offsets;
  for (const model::tAccess& access : board.accesses()) {
    if (access.offset == 0x38004 || access.offset == 0x38008) offsets.push_back(access.offset);
  }
  return offsets;
}

// The version check reads the loaded version, then the oldest compatible one, also when it is told to let any pass.
TEST_F(DriverBaseBringUp, TheVersionCheckReadsBothVersionsInOrder) {
  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(versionReads(board), testing::ElementsAre(0x38004, 0x38008));
  ASSERT_EQ(close(), kSuccess);

  board.clearRecord();
  board.get<model::tCommonBlock>().version = 0;
  ASSERT_EQ(codeOf(83, packed(1u)), kSuccess);
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(reservation("ChannelInterface"), kSuccess);
  EXPECT_THAT(versionReads(board), testing::ElementsAre(0x38004, 0x38008));
}

// Only the registry's switch, as the module first reads it, spares it the reads.
TEST_F(DriverBaseBringUp, TheRegistrysSwitchSparesTheReads) {
  hosted::setRegistryValue(hosted::parametersKey(), u"IgnoreFPGAVersion", 1);
  board.get<model::tCommonBlock>().version = 0;
  ASSERT_EQ(open(), kSuccess);
  EXPECT_EQ(reservation("ChannelInterface"), kSuccess);
  EXPECT_THAT(versionReads(board), testing::IsEmpty());
}

}  // namespace
}  // namespace nQelVarnel100
