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
  /// The signal for the whole trigger register at that offset.
  u32 signalAt(u32 offset) {
    for (const tRegister* candidate : triggers.getRegisters()) {
      if (candidate->getOffset() == offset && candidate->isWritable()) return candidate->getIndex();
    }
    return kInvalidFieldId;
  }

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
  for (const u32 offset : {0xA4, 0xBA, 0xC9, 0xCE}) EXPECT_EQ(route(filtered, signalAt(offset)), kSuccess);
  EXPECT_THAT(controllerWrites(), IsEmpty());

  route(plain, signalAt(0xCE));
  filtered.disableTerminalFilter();
  route(filtered, signalAt(0xBA));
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

TEST_F(Routables, TheEskarelMirrorIsSetBeforeItsRouteAndClearedAfter) {
  tEskarelTriggersRoutable routable(triggers, tGUID(), addMap<tTriggers>(0x38000).reg0A4);
  const auto mirrored = [](u32 value) { return W16(0x380A4, value); };
  route(routable, 0x1000001A, 1);
  route(routable, 0x1000001A, 0);
  EXPECT_THAT(board.writes(), ElementsAre(mirrored(2), testing::_, testing::_, mirrored(0)));
}

}  // namespace
}  // namespace nQelPellam100
