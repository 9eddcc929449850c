/*
 * Checks how line changes at the accessory port travel from the interrupt to the registered
 * resolvers, and which registers are written on the way. The fixture is itself a resolver and
 * records each level it is told. Tests act on the simulated port, let the interrupt finish, and
 * then compare the recorded levels and the board's log of writes, whose order counts as much as
 * its values.
 */
#include "regmaps/controller/do.h"
#include "tests/accessories/accessory_rig.h"
#include "tests/support/access_matchers.h"

namespace nQelVarnel100 {

namespace {

using enum tLineKind;

class ChangeDetection : public tAccessoryFixture, public iAccLineResolver {
 protected:
  void lineChanged(u32 value, tStatus2&) override { levels.push_back(value); }

  tAccChangeDetectionPrimitive& detection = manager->getChangeDetection();
  std::vector<u32> levels;
};

TEST_F(ChangeDetection, BringUpProgramsTheMasksTheLinkAndTheTriggerBlock) {
  EXPECT_THAT(board.writes({kLines, 0x30}),
              ElementsAre(W32(0x10, 0), W32(0x14, 0), W32(0x18, 1), W32(0x18, 0x10001), W32(0x14, 0x80000000),
                          W32(0x20, 0xC0000000), W32(0x28, 2), W32(0x28, 0xA), W32(0x24, 0xA3), W32(0x14, 0),
                          W32(0x14, 0x80000000)));
  EXPECT_THAT(board.writes({model::kControllerBase, 0x110}),
              ElementsAre(W8(0x12, 0xB2), W8(0x14, 0), W8(0x16, 0x40), W16(0xA2, 0xD00A), W8(0xE8, 36), W8(0xF0, 24),
                          W16(0xFC, 6), W16(0x100, 0), W16(0x102, 0x800 + 500)));
}

TEST_F(ChangeDetection, TeardownDisarmsAndShutsTheLinkDown) {
  // Detached and cleared first, so that the log holds the teardown's writes and no others.
  detachInterrupts();
  board.clearRecord();
  manager.reset();
  EXPECT_THAT(board.writes({kLines, 0x30}),
              ElementsAre(W32(0x24, 0x50), W32(0x14, 0), W32(0x18, 0x10000), W32(0x18, 0), W32(0x24, 0x50)));
  EXPECT_THAT(board.writes({model::kControllerBase, 0x110}), ElementsAre(W16(0xFC, 0), W8(0x12, 0x20), W8(0x16, 0)));
  EXPECT_FALSE(board.get<model::tEndpoint>().isPushing(6));
}

TEST_F(ChangeDetection, ConstructionNeedsAHandlerAndSurvivesEveryFailedAllocation) {
  EXPECT_EQ(makeManager(nullptr, status), nullptr);
  // The null handler is refused by the resolver that would call it, and no manager comes back.
  EXPECT_THAT(status, FailsAt(kBadPointer, "tAccPowerTripLineResolver", 23));
  // Demanding more than six failed runs shows that the failures really reached the allocations
  // within the constructor.
  EXPECT_GT(failEachAllocation([&] {
              tStatus2 own;
              return makeManager(&handler, own) != nullptr;
            }),
            6u);
}

TEST_F(ChangeDetection, TheControlPulseEndsLowAndKeepsTheOtherLines) {
  // The control line is bit 30, set beforehand to show that the pulse ends low instead of
  // restoring the old level. From 0x40000005 the writes are 5, 0x40000005 and 5, so bits 0 and 2
  // stay set throughout.
  manager->getDO().reg004.writeRegister(0x40000005, status);
  board.clearRecord();
  const auto start = hosted::now();
  pulseAccessoryControlLine(*manager, status);
  EXPECT_THAT(board.writesTo(model::kControllerBase + 0x4AC + 4), ElementsAre(5, 0x40000005, 5));
  EXPECT_GE(hosted::now() - start, 110ms);
}

TEST_F(ChangeDetection, EventsThatNeverClearDisarmWithoutACode) {
  // The event bit stays set however often it is acknowledged. Arming writes the acknowledgement 3
  // a hundred times, then gives up with 0x50 and stays disarmed, without an error.
  board.stickHigh(kLines + 0x10, 1);
  board.clearRecord();
  manager->armChangeDetection(status);
  EXPECT_FALSE(manager->isArmed());
  EXPECT_EQ(status.getCode(), kSuccess);
  const std::vector<u64> commands = board.writesTo(kLines + 0x24);
  EXPECT_EQ(std::ranges::count(commands, 3), 100);
  EXPECT_EQ(commands.back(), 0x50u);
}

TEST_F(ChangeDetection, TheFirstInterruptAfterEachArmReportsEveryPortLineAndLaterOnesOnlyChanges) {
  detection.registerResolver(7, kPortLineFell, this, status);
  port.plug();
  // The resolver is called from the interrupt, so the levels are read only after it has come to
  // rest.
  hosted::settle();
  EXPECT_THAT(levels, ElementsAre(0));
  port.pull();
  hosted::settle();
  // Nothing new, as the resolver is registered for falls only and this interrupt reports just the
  // changes.
  EXPECT_THAT(levels, ElementsAre(0));
  EXPECT_EQ(port.interrupts.pending(), 0u);

  // Arming again makes the next interrupt a first one, which reports every port line once more.
  manager->armChangeDetection(status);
  port.plug();
  hosted::settle();
  EXPECT_THAT(levels, ElementsAre(0, 0));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(ChangeDetection, AnInterruptAcknowledgesOnlyTheEventsItWasHanded) {
  detachInterrupts();
  for (const u16 events : {1, 2, 3}) {
    port.setPowerGood(true);
    port.setPowerGood(false);  // the trip's edge, so that an event is pending
    // The return value 1 says that the interrupt was this primitive's. The events handed in are
    // written back as they are: 2 acknowledges 2 and leaves 1 alone.
    EXPECT_EQ(detection.handleInterrupt(&events, status), 1u);
    EXPECT_EQ(board.writesTo(kLines + 0x24).back(), events);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(ChangeDetection, OnlyEnabledEdgesReachTheirResolver) {
  detection.registerResolver(15, kLowLineRose, this, status);
  detection.registerResolver(15, kLowLineFell, this, status);
  const auto pulse = [&] {
    for (const bool level : {true, false}) {
      port.setLowLine(15, level);
      hosted::settle();
    }
  };
  pulse();
  EXPECT_THAT(levels, ElementsAre(1, 0));
  detection.disableLine(15, kLowLineRose, status);
  // Without a resolver, enabling the line again has no effect: the pulse reports nothing, and the
  // mask ends at 0x10001, as it was after bring-up.
  detection.unregisterResolver(this, status);
  detection.enableLine(15, kLowLineRose, status);
  pulse();
  EXPECT_THAT(levels, ElementsAre(1, 0));
  EXPECT_EQ(board.writesTo(kLines + 0x18).back(), 0x10001u);
}

TEST_F(ChangeDetection, AfterAnOverrunThePortLinesAreReadFromTheHardware) {
  port.plug();
  port.setPowerGood(false);
  port.setPowerGood(true);  // no event, so the push still shows the trip
  hosted::settle();
  EXPECT_EQ(handler.unavailable, 0);
  // 3 acknowledges the line change, 1, together with the overrun, 2.
  EXPECT_EQ(board.writesTo(kLines + 0x24).back(), 3u);
}

TEST_F(ChangeDetection, ATornPushIsNeitherResolvedNorAcknowledged) {
  detachInterrupts();
  board.get<model::tEndpoint>().tearPushes = true;
  port.setPowerGood(false);
  const u16 otherSource = 4;
  const u16 lineChanged = 1;
  // Event 4 belongs to another source, so it is declined with 0 and without an error.
  EXPECT_EQ(detection.handleInterrupt(&otherSource, status), 0u);
  EXPECT_EQ(detection.handleInterrupt(&lineChanged, status), 1u);
  EXPECT_EQ(status.getCode(), kHardwareTimeout);
  EXPECT_EQ(handler.unavailable, 0);
  // The event stays pending because acknowledging it would lose a change that nobody has been told
  // of.
  EXPECT_EQ(port.interrupts.pending(), 1u);
}

TEST_F(ChangeDetection, BadKindsAndLinesAreRefused) {
  constexpr char kSource[] = "tAccChangeDetectionPrimitive";
  // Low lines end at 15, which another test uses, so 16 is the first one refused.
  detection.registerResolver(16, kLowLineFell, this, status);
  EXPECT_THAT(taken(), FailsAt(kBadOffset, kSource, 298));
  detection.disableLine(32, kPortLineRose, status);
  EXPECT_THAT(taken(), FailsAt(kBadOffset, kSource, 267));
  detection.enableLine(0, static_cast<tLineKind>(4), status);
  EXPECT_THAT(taken(), FailsAt(kBadSelector, kSource, 231));
}

}  // namespace

}  // namespace nQelVarnel100
