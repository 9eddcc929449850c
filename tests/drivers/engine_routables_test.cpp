#include "platform/hosted/routing/routing.h"
#include "registers/identifiers.h"
#include "tests/support/device_fixture.h"

// The routables of the families whose tasks run on the module's own timing engines: Morvik and Orlan here; the other
// families that share the engine routable pin theirs with their own tests.
namespace host {
namespace {

using testing::IsEmpty;
using testing::Not;

struct tFamilyCase {
  const char* model;
  u32 engines;
};

void PrintTo(const tFamilyCase& family, std::ostream* out) { *out << family.model; }

class EngineRoutables : public testing::WithParamInterface<tFamilyCase>, public tDeviceFixture {
 protected:
  EngineRoutables() : tDeviceFixture(GetParam().model) { EXPECT_EQ(open(), kSuccess); }

  /// Routing indices count from 1: the engines', then the shared one.
  nQelWendel210::iRoutableResource* routable(u32 index) {
    tStatus2 status;
    return hosted::findRoutable(module.guid, index, status);
  }
  tStatus2 route(u32 index, u32 field, u32 value) {
    tStatus2 status;
    board.clearRecord();
    routable(index)->route(field, value, status);
    return status;
  }
};

TEST_P(EngineRoutables, EachEngineTakesOnlyItsEightTerminals) {
  EXPECT_EQ(routable(0), nullptr);
  for (u32 engine = 1; engine <= GetParam().engines; ++engine) {
    SCOPED_TRACE(engine);
    ASSERT_NE(routable(engine), nullptr);
    for (const u32 terminal : {8u, 9u, 6u, 7u, 0u, 1u, 16u, 17u})
      EXPECT_EQ(route(engine, terminal, 1).getCode(), kSuccess);
    for (const u32 terminal : {2u, 5u, 10u, 15u, 18u, 0xFFFFFFFFu})
      EXPECT_THAT(route(engine, terminal, 1), FailsIn(-50003, "tVibrexTimingEngineRoutable")) << terminal;
  }
}

TEST_P(EngineRoutables, TheSharedRoutableTakesRegistersUpToTen) {
  const u32 shared = GetParam().engines + 1;
  ASSERT_NE(routable(shared), nullptr);
  EXPECT_EQ(routable(shared + 1), nullptr);
  EXPECT_EQ(route(shared, nQelPellam100::makeFieldId(10, 2), 5).getCode(), kSuccess);
  EXPECT_THAT(board.writes(), Not(IsEmpty()));
  EXPECT_THAT(route(shared, nQelPellam100::makeFieldId(11, 0), 1), FailsIn(-50003, "tResampTEsSharedResourcesRegMap"));
  EXPECT_THAT(board.writes(), IsEmpty());
}

// A read under an error answers that error, not a value read anyway.
TEST_P(EngineRoutables, TheSharedRoutableAnswersAnErrorWithItsCode) {
  nQelWendel210::iRoutableResource* const shared = routable(GetParam().engines + 1);
  ASSERT_NE(shared, nullptr);
  tStatus2 status;
  setTStatus2(status, -50003, {"tTest", 1});
  board.clearRecord();
  EXPECT_EQ(shared->readRegister(status), static_cast<u32>(-50003));
  EXPECT_THAT(board.accesses(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Families, EngineRoutables, testing::Values(tFamilyCase{"8553", 2}, tFamilyCase{"8684", 3}),
                         [](const auto& info) { return std::string(info.param.model); });

}  // namespace
}  // namespace host
