/*
 * Checks the supervisor of the raw internal stream against a modelled board, by the registers it
 * writes and by the reservations it holds. The fixture builds register maps, clock and stream over
 * the model, then publishes that one stream under two numbers and through two shared pools. Tests
 * describe the wanted sources as channel pairs, move a task to a state and compare the recorded
 * writes. The record is cleared just before the step of interest, so that earlier writes don't
 * count.
 */
#include "frame/device_codes.h"
#include "model/modules/resampling/clocking.h"
#include "model/modules/resampling/raw_stream.h"
#include "primitives/clocks/resampling_pll.h"
#include "regmaps/modules/interfaces/clocking_control.h"
#include "regmaps/modules/lumbra/lumbra_set.h"
#include "supervisors/reservation/set_exclusive_strategy.h"
#include "supervisors/transfer/internal_stream_supervisors.h"
#include "tests/support/bus_fixture.h"
#include "tests/support/supervisor_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using tSources = std::vector<tInternalStreamChannel>;

class LumbraRawStream : public tSupervisorFixture {
 protected:
  using tStream = tLumbraRawInternalStreamPrimitive;

  /// The fixture's pools outlive a test's members, so this one owns its strategy.
  struct tSharedPool : tPrimitivePool<tStream> {
    tSharedPool(tStream* stream, tStatus2& status) : tPrimitivePool(stream), strategy(1, status) {}
    bool reserve(iResourceIdentifier* claim, tStatus2& status) override { return strategy.reserve(claim, status); }
    void release(iResourceIdentifier* claim, tStatus2& status) override { strategy.release(claim, status); }
    u32 getReservationState(tStatus2&) override { return strategy.getReservationCount(); }

    tSetExclusiveReservationStrategy strategy;
  };

  static constexpr u32 kModule = 0x20000;
  static constexpr u32 kAdapter = kModule + 0xA00;
  static constexpr u32 kBoard = kModule + 0xF00;

  LumbraRawStream() {
    publish<tStream>("RawDataPrim", &stream);
    publish<tStream>("RawDataPrim", &stream, 1);  // so that two tasks can meet at the shared resources
    EXPECT_EQ(status.getCode(), kSuccess);
  }

  tLumbraRawInternalStreamSettings settingsOf(const tSources& sources, i32 number = 0) {
    tLumbraRawInternalStreamSettings settings;
    settings.data.channels.assign(sources);
    settings.link.identifier = identifier("RawDataPrim", number);
    return settings;
  }

  // Declaring add() here hides the base class's overloads, which is why the call below is
  // qualified.
  iPrimitiveSupervisor& add(hosted::tTask& task, const tLumbraRawInternalStreamSettings& settings) {
    return tSupervisorFixture::add(task, "tLumbraRawInternalStreamSupervisor", settings);
  }

  // The task is local and is gone when the code is returned, so callers examine the board after
  // its clean-up.
  i32 outcomeOfArming(const tSources& sources) {
    hosted::tTask task;
    add(task, settingsOf(sources));
    board.clearRecord();
    return goTo(task, kArmed).getCode();
  }

  // The members below are built in this order, each from earlier ones: maps from the rig, the
  // clock from its map, the stream from both, and the pools from the stream's address. Keep the
  // order when adding to them.
  tBusRig rig{kBridgeOnlyLayout};
  model::tBoard& board = rig.board;
  tStatus2& status = rig.status;
  model::tEndpoint& endpoint = board.add<model::tEndpoint>(kModule);
  model::tClocking& clocking = board.add<model::tClocking>(kModule + 0x50, endpoint, 2);
  model::tRawStream& hardware = board.add<model::tRawStream>(kAdapter, endpoint, 10, 5);
  tLumbraModuleRegMaps& maps = rig.addMap<tLumbraModuleRegMaps>(kModule);
  tOwned<iPXIe8676_ClockingControlRegMap> clockingMap =
      makeClockingControlRegMapInterface(maps.clockingControl, status);
  tResamplingVibrex_PLLPrimitive pll{*clockingMap, 2, status};
  tStream stream{maps, pll};
  tSharedPool& poolB = publishPool<tSharedPool>("GenPurpose_B", 0, &stream, status);
  tSharedPool& poolC = publishPool<tSharedPool>("GenPurpose_C", 0, &stream, status);
};

TEST_F(LumbraRawStream, SelectsItsSourcesOnTheBoard) {
  hosted::tTask task;
  iPrimitiveSupervisor& supervisor = add(task, settingsOf({{5, 2}, {4, 1}, {8, 99}, {8, 103}}));
  board.clearRecord();
  ASSERT_EQ(goTo(task, kStarted).getCode(), kSuccess);
  EXPECT_THAT(hardware.sources(), ElementsAre(5, 4, 8, 8));
  EXPECT_TRUE(hardware.isRunning());
  EXPECT_TRUE(clocking.isInUse());
  // Both channels of source 8 share register 0x14. Channel 99 gives 0x1130; channel 103 then
  // clears bit 8 and sets bit 9 and 103 - 100 = 3, while the 0x30 from before stays, giving
  // 0x1233.
  EXPECT_THAT(board.writes({kBoard, 0x20}), ElementsAre(W32(0x14, 0), W32(0x14, 0x1130), W32(0x14, 0x1233), W32(0, 0),
                                                        W32(4, 0), W32(8, 0x1012), W32(0xC, 0)));
  EXPECT_EQ(control(supervisor, 920).status.getCode(), kSuccess);

  board.clearRecord();
  // Makes the board show bit 12, without which the uncommit would not write the register. The
  // write then drops just that bit: 0x1233 becomes 0x233.
  board.stickHigh(kBoard + 0x14, model::bit(12));
  ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
  EXPECT_THAT(board.writesTo(kBoard + 0x14), ElementsAre(0x233));
  EXPECT_FALSE(hardware.isRunning());
  EXPECT_FALSE(clocking.isInUse());
}

// The board's own source is switched off at uncommit while the board shows either of its two bits, and only then.
TEST_F(LumbraRawStream, AnUncommitSwitchesTheBoardsSourceOffOnlyWhileTheBoardShowsIt) {
  struct tCase {
    u32 shown;
    std::vector<u64> writes;
  };
  // The value written is 0x203 in both active cases: bit 9 plus 103 - 100 = 3, with bit 12
  // cleared. Which bit the board shows decides whether to write, not what.
  const tCase cases[] = {{model::bit(8), {0x203}}, {model::bit(12) | model::bit(8), {0x203}}, {0, {}}};
  for (const tCase& c : cases) {
    hosted::tTask task;
    add(task, settingsOf({{8, 103}}));
    ASSERT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
    board.clearRecord();
    if (c.shown != 0) board.stickHigh(kBoard + 0x14, c.shown);
    ASSERT_EQ(goTo(task, kInitialized).getCode(), kSuccess);
    EXPECT_EQ(board.writesTo(kBoard + 0x14), c.writes) << c.shown;
    board.unstick(kBoard + 0x14);
  }
}

// From 100 on, the board's own source is bit 9 with the value less 100 in bits 2..0, and bit 8 stays clear.
TEST_F(LumbraRawStream, TheBoardsOwnSourceOfOneHundredGoesThroughTheSwitch) {
  hosted::tTask task;
  add(task, settingsOf({{8, 100}}));
  board.clearRecord();
  ASSERT_EQ(goTo(task, kCommitted).getCode(), kSuccess);
  EXPECT_THAT(board.writesTo(kBoard + 0x14), ElementsAre(0, 0x1200));
}

TEST_F(LumbraRawStream, RefusesWhatTheHardwareCannotTake) {
  // The limit is 32 channels: 33 are refused before anything is written to the adapter's first
  // registers, and 32 pass.
  EXPECT_EQ(outcomeOfArming(tSources(33, {0, 0})), kBadState);
  EXPECT_THAT(board.writes({kAdapter, 8}), IsEmpty());
  EXPECT_EQ(outcomeOfArming(tSources(32, {0, 0})), kSuccess);
  EXPECT_EQ(outcomeOfArming({{9, 0}}), kBadState);

  for (const auto& [offset, bit, code] :
       {std::tuple{kBoard + 0x14, 14, kBadState}, {kBoard + 0x0C, 12, kBadState}, {kAdapter + 0x18, 0, kFIFOTimeout}}) {
    // Each stuck bit makes a different step of arming fail. The clock must be free again
    // afterwards, and the bit is released so that the next case meets only its own fault.
    board.stickHigh(offset, model::bit(bit));
    EXPECT_EQ(outcomeOfArming({{8, 1}}), code);
    EXPECT_FALSE(clocking.isInUse());
    board.unstick(offset);
  }
}

TEST_F(LumbraRawStream, TasksThatUseTheSwitchExcludeThoseThatDoNot) {
  hosted::tTask first;
  iPrimitiveSupervisor& supervisor = add(first, settingsOf({{8, 120}}));
  ASSERT_EQ(goTo(first, kReserved).getCode(), kSuccess);
  // Once reserved, new settings change nothing of what is held.
  supervisor.configure(settingsOf({{0, 0}}), status);

  struct tCase {
    tSources sources;
    u32 streamOnly;
    i32 code;
    u32 holdersOfB, holdersOfC;
  };
  // The threshold is 100: channel 99 conflicts with the first task, while 100 joins it and raises
  // both counts to 2. With streamOnly set, the second task succeeds but claims neither pool, so
  // the counts stay at 1.
  const tCase cases[] = {{{{0, 0}}, 0, kResourceReserved, 1, 1},
                         {{{8, 99}}, 0, kResourceReserved, 1, 1},
                         {{{8, 100}}, 0, kSuccess, 2, 2},
                         {{{3, 120}}, 0, kResourceReserved, 1, 1},  // only the board's own source has the switch
                         {{{0, 0}}, 1, kSuccess, 1, 1}};
  for (const tCase& c : cases) {
    tLumbraRawInternalStreamSettings settings = settingsOf(c.sources, 1);
    settings.link.streamOnly = c.streamOnly;
    // Destroyed at the end of each pass, which gives back its claims; the case after the shared
    // one expects a count of 1 again.
    hosted::tTask second;
    add(second, settings);
    EXPECT_EQ(goTo(second, kReserved).getCode(), c.code);
    EXPECT_EQ(poolB.strategy.getReservationCount(), c.holdersOfB);
    EXPECT_EQ(poolC.strategy.getReservationCount(), c.holdersOfC);
  }
}

}  // namespace
}  // namespace nQelVarnel100
