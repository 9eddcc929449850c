#include "primitives/routing/input_routable.h"
#include "primitives/routing/register_routables.h"
#include "regmaps/controller/counter.h"
#include "regmaps/controller/triggers.h"
#include "tests/support/bus_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Routables : public tBusFixture {
 protected:
  static i32 route(iRoutableResource& routable, u32 signal, u32 value = 1) {
    tStatus2 result;
    routable.route(signal, value, result);
    return result.getCode();
  }

  tTriggers& triggers = *bus->getTriggers(status);
};

TEST_F(Routables, InputSignalsLandInTheirWords) {
  struct tOwner final : iTimingSignalRecordOwner {
    tInputTimingSignals& getTimingSignals() override { return signals; }
    tInputTimingSignals signals;
  } owner;
  tInputRoutable routable(&owner);
  for (u32 signal = 0; signal <= 20; ++signal) EXPECT_EQ(route(routable, signal, 100 + signal), kSuccess);
  EXPECT_THAT((std::bit_cast<std::array<u32, 16>>(owner.signals)),
              ElementsAre(104, 105, 108, 109, 106, 107, 110, 111, 112, 102, 103, 100, 101, 115, 0, 0));
  EXPECT_EQ(routable.readRegister(status), 0u) << "it has no register of its own";

  tInputRoutable unconnected(nullptr);
  EXPECT_EQ(route(unconnected, 0), kBadPointer);
}

TEST_F(Routables, TheFilterSkipsClaimedRegistersWhileEnabled) {
  tTriggersRoutable plain(triggers, tGUID());
  tFilteredTriggersRoutable filtered(triggers, tGUID());
  plain.enableTerminalFilter();
  filtered.enableTerminalFilter();
  // The signals of the whole registers 0xA4, 0xBA, 0xC9 (the last line) and 0xCE are their register indices.
  constexpr u32 k0A4 = 26, k0BA = 41, k0C9 = 56, k0CE = 59;
  for (const u32 signal : {k0A4, k0BA, k0C9, k0CE}) EXPECT_EQ(route(filtered, signal), kSuccess);
  EXPECT_THAT(controllerWrites(), IsEmpty());

  route(plain, k0CE);
  filtered.disableTerminalFilter();
  route(filtered, k0BA);
  EXPECT_THAT(controllerWrites(), ElementsAre(W8(0xCE, 1), W8(0xBA, 1)));
}

TEST_F(Routables, RefuseSignalsOutsideTheirMapsAndTheForbiddenRoute) {
  tTriggersRoutable routable(triggers, tGUID());
  EXPECT_EQ(route(routable, 101), kBadSelector);
  EXPECT_EQ(route(routable, 0x28000061), kSuccess);
  routable.refuseForbiddenRoute();
  EXPECT_EQ(route(routable, 0x28000061), kRouteForbidden);

  tCounter& counter = *bus->getCounter(1, status);
  tCounterRoutable counterRoutable(counter);
  board.clearRecord();
  const tRoute routes[] = {{0, 1}, {28, 1}, {0, 2}};
  counterRoutable.routeList(routes, status);
  EXPECT_EQ(status.getCode(), kBadSelector);
  EXPECT_THAT(controllerWrites(), SizeIs(1));
}

TEST_F(Routables, AReadBackUnderAnErrorAnswersTheErrorsCode) {
  tTriggersRoutable routable(triggers, tGUID());
  tStatus2 failed;
  setTStatus2(failed, -50003);
  board.clearRecord();
  EXPECT_EQ(routable.readRegister(failed), static_cast<u32>(-50003));
  EXPECT_THAT(board.accesses(), IsEmpty());
}

TEST_F(Routables, TheEskarelMirrorIsSetBeforeItsRouteAndClearedAfter) {
  tEskarelTriggersRoutable routable(triggers, tGUID(), addMap<tTriggers>(0x38000).reg0A4);
  const auto mirrored = [](u32 value) { return W16(0x380A4, value); };
  route(routable, 0x1000001A, 1);
  route(routable, 0x1000001A, 0);
  EXPECT_THAT(board.writes(), ElementsAre(mirrored(2), testing::_, testing::_, mirrored(0)));

  // Any other value routes without touching the mirror; the other signal has bit 0.
  route(routable, 0x0800001A, 2);
  EXPECT_THAT(board.writesTo(0x380A4), ElementsAre(2, 0));
  route(routable, 0x0800001A, 1);
  route(routable, 0x1000001A, 1);
  route(routable, 0x0800001A, 0);
  EXPECT_THAT(board.writesTo(0x380A4), ElementsAre(2, 0, 1, 3, 2));
}

}  // namespace
}  // namespace nQelPellam100
