#include "frame/device_codes.h"
#include "model/modules/common_block.h"
#include "platform/hosted/routing/routing.h"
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

}  // namespace
}  // namespace nQelVarnel100
