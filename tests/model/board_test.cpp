/*
 * Exercises a board that routes each access by address to a device and owns a clock which tests
 * move by hand. The fixture puts two identical devices at 0x100 and 0x200, so a test can drive one
 * through the board and check that the other, or a plain field, has the expected state. A 32-bit
 * command starts a timer on the board's schedule, and the status reads 1 for as long as that timer
 * is pending.
 */
#include "model/core/board.h"

#include <gtest/gtest.h>

#include "model/core/device.h"
#include "tests/support/access_matchers.h"

namespace model {
namespace {

using testing::ElementsAre;

// Offset 0 is a 32-bit command when written and a 16-bit status when read; a command keeps it busy for a while.
class tSample : public tDevice {
 public:
  tSample(tBoard& board, u32 base) : tDevice(board, base) {
    // The callback is empty because only the pending timer matters: the status read returns
    // whether it is still running.
    onWrite<u32>(0, [this](u32) { work.once(5us, [] {}); });
    onRead<u16>(0, [this] { return work.isRunning(); });
    storage(4, narrow);
    storage(6, wide);
  }

  tTimer work{schedule()};
  u8 narrow = 0;
  u16 wide = 0;
};

class Board : public testing::Test {
 protected:
  tBoard board;
  tSample& first = board.add<tSample>(0x100);
  tSample& second = board.add<tSample>(0x200);
};

TEST_F(Board, DecodesByOffsetDirectionAndWidth) {
  // Offset 0 has no 16-bit write handler, so this starts nothing and the status stays 0.
  board.write(0x100, 16, 1);
  EXPECT_EQ(board.read(0x100, 16), 0u);
  board.write(0x100, 32, 0xFFFF);
  EXPECT_EQ(board.read(0x100, 16), 1u);
  EXPECT_EQ(board.read(0x100, 32), 0u);
  EXPECT_EQ(board.read(0x200, 16), 0u);

  board.write(0x204, 8, 0x12);
  board.write(0x206, 16, 0x3456);
  EXPECT_EQ(board.read(0x204, 8), 0x12u);
  EXPECT_EQ(board.get<tSample>(1).wide, 0x3456);
  EXPECT_EQ(board.find<tSample>(2), nullptr);
}

TEST_F(Board, SharesARegisterBetweenClaimantsAndLeavesTheRestToRanges) {
  // The device's own storage already claims this byte, and the two answers are combined: 0x80 | 1
  // = 0x81. The range answers only where no claim does, with an offset counted from its start, so
  // 0x108 gives 8 + 32 = 40.
  board.decoder().claimRead(0x104, 8, [] { return 0x80; });
  board.decoder().claimRange(
      {0x100, 0x10}, [](u32 offset, u32 bits) { return offset + bits; }, [](u32, u32, u64) {});
  first.narrow = 1;
  EXPECT_EQ(board.read(0x104, 8), 0x81u);
  EXPECT_EQ(board.read(0x108, 32), 40u);
  EXPECT_EQ(board.read(0x110, 32), 0u);
}

TEST_F(Board, RecordsEveryAccessInOrder) {
  board.write(0x206, 16, 7);
  board.read(0x206, 16);
  board.write(0x999, 8, 1);
  board.peek(0x104, 8);
  // The write to 0x999 is recorded though no device is there, while the peek leaves no trace.
  EXPECT_THAT(board.accesses(), ElementsAre(W16(0x206, 7), R16(0x206, 7), W8(0x999)));
  // A device lists its accesses relative to its base, so 0x206 becomes 6.
  EXPECT_THAT(second.writes(0x10), ElementsAre(W16(6, 7)));
  EXPECT_THAT(second.writes(0x10), testing::Not(ElementsAre(W32(6, 7))));
  EXPECT_THAT(board.writesTo(0x999), ElementsAre(1));
}

TEST_F(Board, TimersFireInOrderAtTheirOwnTimes) {
  std::vector<tTime> ticks;
  second.work.every(2us, [&] {
    ticks.push_back(board.schedule().now());
    // The command keeps the first device busy until 5us, so the ticks at 2us and 4us go on and the
    // one at 6us stops the timer.
    if (!first.work.isRunning()) second.work.stop();
  });
  board.write(0x100, 32, 1);
  EXPECT_EQ(board.nextDueTime(), 2us);
  board.advanceTo(1s);
  EXPECT_THAT(ticks, ElementsAre(2us, 4us, 6us));
  EXPECT_EQ(board.nextDueTime(), std::nullopt);
}

TEST_F(Board, StuckBitsOverrideTheDevice) {
  first.wide = 0x00FF;
  board.stickHigh(0x106, 0x8000);
  board.stickLow(0x106, 0x0001);
  // 0x00FF with 0x8000 forced on and 0x0001 forced off gives 0x80FE; the stored value itself is
  // untouched.
  EXPECT_EQ(board.read(0x106, 16), 0x80FEu);
  board.unstick(0x106);
  EXPECT_EQ(board.read(0x106, 16), 0x00FFu);
}

TEST_F(Board, PulledItReadsAllOnesAndTakesNothing) {
  board.connect([] { ADD_FAILURE() << "interrupt"; });
  board.setPulled(true);
  board.setInterruptLine(true);
  board.write(0x104, 8, 5);
  EXPECT_EQ(first.narrow, 0);
  EXPECT_EQ(board.read(0x104, 8), 0xFFu);
  EXPECT_EQ(board.read(0x500, 64), ~u64{0});
}

}  // namespace
}  // namespace model
