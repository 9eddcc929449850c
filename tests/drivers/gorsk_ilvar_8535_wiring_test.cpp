#include <qel/krx9/resource_names.h>

#include "accessories/accessory_manager.h"
#include "frame/device_codes.h"
#include "model/accessories/port.h"
#include "model/modules/common_block.h"
#include "platform/hosted/krx9/recorders.h"
#include "platform/hosted/routing/routing.h"
#include "primitives/transfer/input_hwtsp_controller.h"
#include "supervisors/reservation/primitive_pool.h"
#include "tests/support/access_matchers.h"
#include "tests/support/device_fixture.h"

// How the Gorsk (8546), Ilvar (8541) and 8535 drivers hand their routables to the router: the slice of the family's
// component table that each routing index gets, which index has no routable, and which trigger route the family's
// board refuses.

namespace nQelVarnel100 {
namespace {

using namespace nDriverControl;
using testing::ElementsAreArray;

/// The one route of the trigger lines that some boards cannot make.
constexpr u32 kForbiddenRoute = 0x28000061;
constexpr u32 kTriggerLines = 6;

struct tWiring {
  const char* model;
  std::vector<u32> records;  // by routing index
  bool firstHasRoutable;
  i32 forbiddenRoute;
};

const tWiring kWirings[] = {
    {"8546", {2, 8, 10, 10, 10, 10, 29}, false, kRouteForbidden},
    {"8541", {8, 10, 10, 10, 10, 2, 52}, true, kSuccess},
    {"8535", {2, 16, 10, 10, 10, 10, 52}, false, kSuccess},
};

class DirectFamilyWiring : public tDeviceFixture, public testing::WithParamInterface<tWiring> {
 protected:
  DirectFamilyWiring() : tDeviceFixture(GetParam().model) {}
};

TEST_P(DirectFamilyWiring, EachRoutingIndexGetsItsSliceAndTheTriggerLinesComeLast) {
  ASSERT_EQ(open(), kSuccess);
  const tRoutingDeviceNode* node = hosted::findRoutingNode(module.guid);
  ASSERT_NE(node, nullptr);
  const auto routables = node->getRoutables();
  ASSERT_EQ(routables.size(), GetParam().records.size());
  const auto* next = routables[0].components.data();
  std::vector<u32> records;
  for (u32 index = 0; index < routables.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(routables[index].components.data(), next) << "the slices follow each other";
    next += routables[index].components.size();
    records.push_back(static_cast<u32>(routables[index].components.size()));
    EXPECT_EQ(routables[index].resource != nullptr, index > 0 || GetParam().firstHasRoutable);
    EXPECT_EQ(routables[index].word, 0u);
    EXPECT_EQ(routables[index].lastWord, index == kTriggerLines ? 1u : 0u);
  }
  EXPECT_THAT(records, ElementsAreArray(GetParam().records));
}

TEST_P(DirectFamilyWiring, OnlyTheGorskRefusesTheRouteThatItsBoardCannotMake) {
  ASSERT_EQ(open(), kSuccess);
  board.clearRecord();
  tStatus2 status;
  hosted::findRoutable(module.guid, kTriggerLines, status)->route(kForbiddenRoute, 1, status);
  EXPECT_EQ(status.getCode(), GetParam().forbiddenRoute);
  EXPECT_EQ(board.writes({0x20000, 0x107}).empty(), GetParam().forbiddenRoute != kSuccess);
}

INSTANTIATE_TEST_SUITE_P(, DirectFamilyWiring, testing::ValuesIn(kWirings),
                         [](const auto& info) { return std::string(info.param.model); });

// The two input families that stream through stream circuit 0. The Ilvar, which streams through number 6, has its
// rows with its other tests.
struct tPublication {
  const char* model;
  u32 streamWindow;  // from the mapping's base
  u32 singlePointPushChannel;
  std::vector<const char*> pools;
  std::vector<const char*> absent;
};

const tPublication kPublications[] = {
    {"8546",
     0x3D000,
     1,
     {"AITimingController", "InputHWTSPControllerPrimitive", "ChannelInterface", "tEEPROM", "TemperatureSensor",
      "PXIe_VX_Accessory"},
     {}},
    {"8535",
     0x45000,
     0,
     {"AITimingController", "InputHWTSPControllerPrimitive", "ChannelInterface", "tEEPROM", "TemperatureSensor"},
     {"PXIe_VX_Accessory"}},
};

class InputFamilyPublication : public tDeviceFixture, public testing::WithParamInterface<tPublication> {
 protected:
  InputFamilyPublication() : tDeviceFixture(GetParam().model) {}
};

TEST_P(InputFamilyPublication, PublishesItsStreamAndPoolsUnderIndexZeroAndPushesTheSinglePointsStatus) {
  ASSERT_EQ(open(), kSuccess);
  const auto& transfer =
      hosted::recordOf(get<iKernelTransferResource>(nPimbrelResourceNames::kKernelTransferResourceName, 0)).transfer;
  EXPECT_EQ(transfer, (tTransferDescriptor{0, 0, 0, 0, 0, 256, 256, 1, 0xFFFFFFFF, 0}));
  const auto window = [&](const char* name) { return hosted::recordOf(get<iMappedIOResource>(name)); };
  const u64 bar = window(nResourceNames::kDMAMappedIO).address - 0x4000;
  EXPECT_EQ(window(nResourceNames::kDMAMappedIO),
            (hosted::tMappedIORecord{bar + 0x4000, 0x1000, {0, 0, 0x1000}, 0, 0}));
  EXPECT_EQ(window(nResourceNames::kSubsystemWithStreamCircuitMappedIO),
            (hosted::tMappedIORecord{bar + GetParam().streamWindow, 0x1000, {1, 0xC00, 0x90}, 0x4, 1}));
  for (const char* pool : GetParam().pools) EXPECT_EQ(reservation(pool), kSuccess) << pool;
  tStatus2 status;
  const auto* singlePoint =
      get<nQelBaskel100::tPrimitivePool<tKRX9InputHWTSPControllerPrimitive>>("InputHWTSPControllerPrimitive")
          .getPrimitive()
          ->getController(status);
  ASSERT_NE(singlePoint, nullptr) << status.getCode();
  EXPECT_EQ(singlePoint->getStatusPushChannel(), GetParam().singlePointPushChannel);
  for (const char* pool : GetParam().absent) EXPECT_EQ(reservation(pool), kResourceNotFound) << pool;
}

INSTANTIATE_TEST_SUITE_P(, InputFamilyPublication, testing::ValuesIn(kPublications),
                         [](const auto& info) { return std::string(info.param.model); });

// A simulated input family stores its capability record's simulation word, 0xFFC, as the size of its stream
// circuit, where later reads find it. The Ilvar, whose stream is an output, presets nothing.
struct tSimulatedStream {
  const char* model;
  u32 sizeRegister;
};

class SimulatedInputFamily : public tDeviceFixture, public testing::WithParamInterface<tSimulatedStream> {
 protected:
  SimulatedInputFamily() : tDeviceFixture(GetParam().model, true) {}
};

// Its registers are plain memory, which the mapping of its DMA registers at 0x4000 shows.
TEST_P(SimulatedInputFamily, PresetsItsStreamCircuitsSize) {
  ASSERT_EQ(open(), kSuccess);
  const u64 registers = hosted::recordOf(get<iMappedIOResource>(nResourceNames::kDMAMappedIO)).address - 0x4000;
  EXPECT_EQ(*reinterpret_cast<const volatile u32*>(registers + GetParam().sizeRegister), 0xFFCu);
}

INSTANTIATE_TEST_SUITE_P(, SimulatedInputFamily,
                         testing::Values(tSimulatedStream{"8546", 0x3C814}, tSimulatedStream{"8548", 0x3C814},
                                         tSimulatedStream{"8535", 0x44814}),
                         [](const auto& info) { return std::string(info.param.model); });

class Pxie8535Wiring : public tDeviceFixture {
 protected:
  Pxie8535Wiring() : tDeviceFixture("8535") {}
};

TEST_F(Pxie8535Wiring, TheOpenSetsTheModuleLinesTheInputEngineBitAndTheEndpointAndPostsEach) {
  ASSERT_EQ(open(), kSuccess);
  // Lines 0 and 1 to the module carry signals 39 and 40, and the trigger block's status register posts them.
  const model::tAccesses triggers = board.accesses({0x20000, 0x107});
  const auto first = std::ranges::find(triggers, 0xCFu, &model::tAccess::offset);
  ASSERT_GE(triggers.end() - first, 5);
  EXPECT_THAT(std::vector(first, first + 5),
              testing::ElementsAre(W8(0xCF, 39), W8(0xCE, 1), W8(0xD0, 40), W8(0xCE, 3), R32(0xDC)));
  const model::tAccesses engine = board.accesses({0x20270, 0x90});
  ASSERT_GE(engine.size(), 2u);
  EXPECT_THAT(engine[0], W16(0x1A));
  EXPECT_EQ(engine[0].value & 0x800, 0x800u);
  EXPECT_THAT(engine[1], R32(0x04));
  EXPECT_THAT(board.accesses({0x42200, 0x10}), testing::ElementsAre(W32(0x08, 0x18), W32(0x04, 1), R32(0x00)));
}

// The accessory is served on three windows of the module: board services at 0x800 (status register 0xC), digital
// input at 0x820 (0x10) and digital output at 0x850 (0x0).
TEST_F(Pxie8535Wiring, TheAccessorysDetectionIsArmedAndItsControlLinePulsedOnTheModulesWindows) {
  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(board.accesses({0x40800, 0x60}),
              testing::ElementsAre(
                  // Detection set up and armed.
                  W8(0x12, 0xB2), W8(0x14, 0), W8(0x16, 0x40), W32(0x30, 0), W32(0x34, 0), W32(0x38, 1),
                  W32(0x38, 0x10001), W32(0x34, 0x80000000), W32(0x40, 0xC0000000), W32(0x48, 2), W32(0x48, 0xA),
                  W32(0x44, 0xA3), R32(0x30), W32(0x34, 0), R8(0xC), R32(0x30), W32(0x34, 0x80000000),
                  // The control line pulsed, each level posted.
                  W32(0x54, 0), R32(0x50), W32(0x54, 0x40000000), R32(0x50), W32(0x54, 0), R32(0x50)));
}

// The on-board PLL's configuration word is register 0x08 of the clocking control at 0x100 of the FPGA.
TEST_F(Pxie8535Wiring, TheOpenConfiguresTheOnboardPLLOnce) {
  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(board.writesTo(0x40108), testing::ElementsAre(0x8D8));
}

class GorskWiring : public tDeviceFixture {
 protected:
  GorskWiring() : tDeviceFixture("8546") {}
};

TEST_F(GorskWiring, TheOpenSetsUpTheEndpointAndThenPostsItsWrites) {
  ASSERT_EQ(open(), kSuccess);
  EXPECT_THAT(board.accesses({0x3A200, 0x10}), testing::ElementsAre(W32(0x08, 0x18), W32(0x04, 1), R32(0x00)));
}

TEST_F(GorskWiring, ALoadFailureLeavesOutTheEnginesRoutableButNotTheNode) {
  board.get<model::tCommonBlock>().version = 0;
  ASSERT_EQ(open(), kSuccess);
  ASSERT_EQ(codeOf(kGetLoadFailure), kFPGATooOld);
  const tRoutingDeviceNode* node = hosted::findRoutingNode(module.guid);
  ASSERT_NE(node, nullptr);
  const auto routables = node->getRoutables();
  ASSERT_EQ(routables.size(), 7u);
  EXPECT_EQ(routables[1].resource, nullptr);
  EXPECT_EQ(routables[1].components.size(), 8u);
  EXPECT_NE(routables[kTriggerLines].resource, nullptr);
}

class IlvarWiring : public tDeviceFixture {
 protected:
  IlvarWiring() : tDeviceFixture("8541") {}
};

// Each DAC's fault line is line 16 plus its channel, watched on both edges.
TEST_F(IlvarWiring, WatchesEachDACsFaultLineOnBothEdges) {
  ASSERT_EQ(open(), kSuccess);
  for (const u32 edgeMask : {0x20540u, 0x20544u}) {
    const auto writes = board.writesTo(edgeMask);
    ASSERT_FALSE(writes.empty()) << std::hex << edgeMask;
    EXPECT_EQ(writes.back() & 0xFF0000u, 0xFF0000u) << std::hex << edgeMask;
  }
}

// Only the checking thread counts the accessory's changes.
TEST_F(IlvarWiring, HandsItsAccessoryToTheCheckingThread) {
  ASSERT_EQ(open(), kSuccess);
  board.get<model::tAccessoryPort>().plug();
  hosted::settle();
  tStatus2 status;
  auto& manager = get<nQelBaskel100::tPrimitivePool<tAccessoryManager>>("PXIe_VX_Accessory");
  EXPECT_GT(manager.getPrimitive()->getChangeCount(status), 0);
}

}  // namespace
}  // namespace nQelVarnel100
