/*
 * Checks two FIFO adapters that load a channel table at commit, one for the resampling module and
 * one for the 8535, against a model of the table and FIFO. A test changes the shared timing part,
 * commits, and compares the writes; samples come back through the data port, and errors go to one
 * or both counting listeners. An error can outlast the call that met it and bar a later arm until
 * a commit succeeds, so the order of calls matters within a test.
 */
#include "frame/caps/device_caps.h"
#include "frame/device_codes.h"
#include "model/modules/resampling/shared_errors.h"
#include "model/modules/resampling/table_fifo.h"
#include "primitives/fifo/pxie_8535_fifo_adapter.h"
#include "primitives/fifo/resampling_fifo_adapter.h"
#include "registers/mapped_register_bus.h"
#include "regmaps/modules/pxie8535_by_id/fifo_adapter.h"
#include "regmaps/modules/resampling/shared_resources.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"
#include "regmaps/modules/resampling/task_manager.h"
#include "tests/support/module_block_fixture.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct tCountingListener : iInterruptListener {
  void onInterrupt() override { ++calls; }
  int calls = 0;
};

class tFifoFixture : public tModuleBlockFixture {
 protected:
  static constexpr u32 kAdapter = kModule + 0x300;
  static constexpr u32 kData = kModule + 0x4000;

  // Channels out of numerical order show that the table keeps the order of the list.
  tFifoFixture() { timing.firstChannels.assign(std::vector<u32>{3, 1}); }

  tVibrexTimingPart timing{.mode = kInputTimingMode, .sharedErrorMask = 0x2};
  tMappedRegisterBus dataPort{bus->getMappedBase() + kData, 0x1000, 0x800, status};
  tCountingListener first, second;
};

class ResamplingFifo : public tFifoFixture {
 protected:
  static constexpr u32 kTaskManager = kModule + 0x400;
  static constexpr u32 kShared = kModule + 0x500;
  static constexpr char kFile[] = "tResamplingVibrex_FIFOAdapterPrimitive";

  // Hands over the settings anew each time, so a change to the timing part counts from the next
  // commit. The outcome has its own status, which keeps expected failures out of the fixture's.
  tStatus2 commit() {
    return outcomeOf([&](tStatus2& own) {
      fifo.setTimingSettings(timing, own);
      fifo.commit(own);
    });
  }
  tStatus2 arm() {
    return outcomeOf([&](tStatus2& own) { fifo.arm(own); });
  }
  void listen() {
    fifo.setListener(&first, status);
    fifo.setSecondErrorListener(&second, status);
  }
  /// The adapter's engine is the second.
  u32 interrupt(u16 engineWord) {
    // The first engine's word is all ones on purpose: an adapter that looked at the wrong word
    // would claim interrupts that are not its own.
    const u16 words[] = {0, 0xFFFF, engineWord};
    return fifo.handleInterrupt(words, status);
  }

  model::tTableFifo& hardware = board.add<model::tTableFifo>(kAdapter, kData);
  model::tSharedErrors& shared = board.add<model::tSharedErrors>(kShared, endpoint, 0x20);
  // The adapter works with this object and not with a copy, so a test can change the limits after
  // the adapter was built.
  tDeviceCaps caps{.channelCount = 8, .firstGroupChannelCount = 4};
  tResamplingVibrex_FIFOAdapterPrimitive fifo{addMap<tSingleFifoAdapterRegMap>(kAdapter),
                                              addMap<tResampTEsTaskManagerRegMap>(kTaskManager),
                                              addMap<tResampTEsSharedResourcesRegMap>(kShared),
                                              dataPort,
                                              1,
                                              0x20,
                                              caps};
};

TEST_F(ResamplingFifo, AnInputCommitLoadsTheTableAndEmptiesTheFifo) {
  // A sample left from before, which the commit has to throw away.
  hardware.push(99);
  timing.flag = 1;
  timing.fifo.selector = 1;
  board.clearRecord();
  ASSERT_EQ(commit().getCode(), kSuccess);
  // An entry is the channel shifted left by 5 with its position below: channel 3 at 0 gives 0x60,
  // channel 1 at 1 gives 0x21. The low bits of 0x04 hold the last position, 2 - 1 = 1.
  EXPECT_THAT(takeWrites(kAdapter, 0x300), ElementsAre(W32(0x24, 3), W32(0x04, 0x21), W32(0x00, 3 << 5),
                                                       W32(0x00, 1 << 5 | 1), W32(0x1C, 0), W32(0x08, 1)));
  EXPECT_TRUE(fifo.isEmpty(status));

  hardware.convertPoint(0x100);
  EXPECT_FALSE(fifo.isEmpty(status));
  EXPECT_EQ(fifo.readData32(status), 0x10003u);
  // The second sample is 0x10001, of which a 16-bit read keeps the low half, 1.
  EXPECT_EQ(fifo.readData16(status), 1u);
}

// The last position of an empty list is all ones, of which the field keeps what fits.
TEST_F(ResamplingFifo, AnEmptyListLeavesTheLowBitsOfItsLastPosition) {
  timing.firstChannels.clear();
  board.clearRecord();
  ASSERT_EQ(commit().getCode(), kSuccess);
  // 0 - 1 is 0xFFFFFFFF, and five bits of it are 0x1F. No table entry is written, and the commit
  // still succeeds.
  EXPECT_THAT(takeWrites(kAdapter, 0x300), ElementsAre(W32(0x24, 7), W32(0x04, 0x1F), W32(0x1C, 0), W32(0x08, 1)));
}

TEST_F(ResamplingFifo, TheSecondTableHasItsOwnLengthAndTheFirstListsEntries) {
  timing.mode = kOutputTimingMode;
  timing.blocks = {.blockCount = 5, .blockCountEnable = 1};
  timing.secondChannels.assign(std::vector<u32>{7, 8, 9});
  listen();
  board.clearRecord();
  ASSERT_EQ(commit().getCode(), kSuccess);
  // The low bits of 0x1C come from the second list, 3 - 1 = 2, but the entries at 0x20 are
  // channels 3 and 1 of the first list, here shifted by 8. The window spans three register blocks:
  // 0x12C lies in the task manager, 0x208 and 0x20C in the shared resources. Those last three
  // writes appear because listeners are set.
  EXPECT_THAT(takeWrites(kAdapter, 0x300),
              ElementsAre(W32(0x04, 0x48001), W32(0x00), W32(0x00), W32(0x1C, 0x102), W32(0x20, 0x300),
                          W32(0x20, 0x101), W32(0x08, 1), W32(0x12C, 0x6000600), W32(0x208, 2), W32(0x20C, 1)));
}

TEST_F(ResamplingFifo, RefusesWhatItCannotProgram) {
  // Commits without the helper, since the helper would first hand over settings.
  EXPECT_THAT(outcomeOf([&](tStatus2& own) { fifo.commit(own); }), FailsAt(kBadSelector, kFile, 240));
  // The flush stays stuck to the end of the test, so each later refusal must come before the flush
  // or it would show as a time-out.
  hardware.stuckFlushing = true;
  EXPECT_EQ(commit().getCode(), kFIFOTimeout);

  timing.fifo = {.count = 1, .selector = 1};
  EXPECT_THAT(commit(), FailsAt(kBadState, kFile, 205));
  // The selector alone was accepted in the first test, with four channels in the group; with none
  // it is refused.
  timing.fifo.count = caps.firstGroupChannelCount = 0;
  EXPECT_THAT(commit(), FailsAt(kBadSelector, kFile, 211));
  timing.mode = kOutputTimingMode;
  // One more than 32 bits can hold.
  timing.blocks = {.blockCount = u64{1} << 32, .blockCountEnable = 1};
  EXPECT_EQ(commit().getCode(), kValueOutOfRange);
  timing.mode = 3;
  EXPECT_THAT(commit(), FailsAt(kBadSelector, kFile, 172));
}

TEST_F(ResamplingFifo, ALostAllocationFailsOnlyItsOwnTask) {
  hosted::failAllocation(1);
  EXPECT_EQ(commit().getCode(), kMemoryFull);
  // The same adapter commits again without being rebuilt, so the failed try left nothing that
  // blocks it.
  EXPECT_EQ(commit().getCode(), kSuccess);
}

TEST_F(ResamplingFifo, AnEngineErrorGoesToTheModesListenerAndAGraveOneBarsTheArm) {
  listen();
  commit();
  board.clearRecord();
  EXPECT_EQ(interrupt(0x1FF), 0u);
  // Bits 0 to 8 were not the adapter's. Bit 9 is, but it is the mild error: the arm after it still
  // succeeds, while bit 10 makes the arm fail.
  EXPECT_EQ(interrupt(1 << 9), 1u);
  EXPECT_THAT(takeWrites(kAdapter, 0x300), ElementsAre(W32(0x08, 1), W32(0x130, 0x6000600)));
  EXPECT_EQ(arm().getCode(), kSuccess);

  interrupt(1 << 10);
  EXPECT_THAT(arm(), FailsAt(kArmAfterModuleError, kFile, 293));
  // Only a commit that succeeds clears the error.
  hardware.stuckFlushing = true;
  EXPECT_EQ(commit().getCode(), kFIFOTimeout);
  hardware.stuckFlushing = false;
  EXPECT_THAT(arm(), FailsAt(kArmAfterModuleError, kFile, 293));
  timing.mode = kOutputTimingMode;
  commit();
  EXPECT_EQ(arm().getCode(), kSuccess);
  interrupt(1 << 9);
  // Bits 9 and 10 in input mode went to the first listener, bit 9 in output mode to the second.
  EXPECT_EQ(std::pair(first.calls, second.calls), std::pair(2, 1));
}

// The share is acknowledged by the bits that were seen, not by the whole of it.
TEST_F(ResamplingFifo, TakesOnlyItsOwnShareOfTheSharedErrors) {
  timing.sharedErrorMask = 0x6;
  listen();
  commit();
  serve(fifo);
  shared.fail(0x1);
  hosted::settle();
  EXPECT_THAT(takeWrites(kAdapter, 0x300), IsEmpty());

  shared.fail(0x2);
  hosted::settle();
  // The mask is 0x6 but only 0x2 was raised, so 0x2 is written back. Writing the whole mask could
  // wipe out an error that nobody had seen yet.
  EXPECT_THAT(takeWrites(kAdapter, 0x300), ElementsAre(W32(0x08, 1), W32(0x208, 0x2)));
  // Unlike an engine error, a shared one reaches both listeners whatever the mode.
  EXPECT_EQ(std::pair(first.calls, second.calls), std::pair(1, 1));
  EXPECT_EQ(shared.errors(), 0x1u);
  EXPECT_EQ(arm().getCode(), kArmAfterModuleError);
}

class Fifo8535 : public tFifoFixture {
 protected:
  model::tTableFifo& hardware = board.add<model::tTableFifo>(kAdapter, kData, model::tTableFifo::k8535);
  tMappedRegisterBus window{bus->getMappedBase() + kModule, 0x1000, 0, status};
  tPxie8535_FifoAdapterRegMap map{window, 0x300, 0x20};
  tPXIe_8535FIFOAdapterPrimitive fifo{map, dataPort};
};

TEST_F(Fifo8535, ArmAndDisarmLeaveBitsForTheNextCommand) {
  timing.firstChannels.append(40);
  timing.fifo.count = 1;
  fifo.setListener(&first, status);
  fifo.setTimingSettings(timing, status);
  board.clearRecord();
  fifo.commit(status);
  // Here an entry is the channel shifted by 8 with its position below: 40 at position 2 gives
  // 0x2802. The low bits of 0x04 are again the last position, 3 - 1 = 2.
  EXPECT_THAT(takeWrites(kAdapter), ElementsAre(W32(0x04, 0x102), W32(0x00, 0x300), W32(0x00, 0x101), W32(0x00, 0x2802),
                                                W32(0x08, 1), W32(0x10, 4), W32(0x10, 1)));
  EXPECT_THAT(hardware.channels(), ElementsAre(3, 1, 40));

  fifo.arm(status);
  fifo.disarm(status);
  fifo.uncommit(status);
  // The three calls are recorded together, so the list fixes their joint order and not which call
  // made which write.
  EXPECT_THAT(takeWrites(kAdapter), ElementsAre(W32(0x10, 4), W32(0x10, 1), W32(0x08, 1), W32(0x10, 0x2C), W32(0x10, 2),
                                                W32(0x10, 0x34), W32(0x10, 2)));
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(Fifo8535, AsksItsOwnRegisterWhetherAnInterruptIsItsOwn) {
  fifo.setListener(&first, status);
  const u16 word = 0xFFFF;
  // The word has every bit set and still the answer is 0, because bit 0 of register 0x14 is clear.
  // Once that bit is held high the same word is taken and the listener is called.
  EXPECT_EQ(fifo.handleInterrupt(&word, status), 0u);
  board.stickHigh(kAdapter + 0x14, 1);
  EXPECT_EQ(fifo.handleInterrupt(&word, status), 1u);
  EXPECT_EQ(first.calls, 1);
  EXPECT_THAT(takeWrites(kAdapter), ElementsAre(W32(0x08, 1), W32(0x10, 4)));

  fifo.arm(status);
  EXPECT_THAT(status, FailsAt(kBadState, "tPXIe_8535FIFOAdapterPrimitive", 148));
}

}  // namespace
}  // namespace nQelPellam100
