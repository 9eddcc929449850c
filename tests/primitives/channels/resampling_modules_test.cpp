/*
 * Checks the register writes of the analog trigger, the DSP synchronizers and the coefficient
 * loader. Each test builds register maps on one recording bus, hands a module its settings, runs
 * its steps and compares what bus.take() returns with the expected accesses. Settings come before
 * commit, which writes what was set. Bus and status are shared within a test, so expected errors
 * are released before the next attempt.
 */
#include "frame/caps/device_caps.h"
#include "primitives/channels/resampling/analog_trigger_module.h"
#include "primitives/channels/resampling/coefficient_module.h"
#include "primitives/channels/resampling/dsp_synchronizer_modules.h"
#include "regmaps/modules/common/double_write.h"
#include "regmaps/modules/interfaces/dsp_synchronizer.h"
#include "regmaps/modules/resampling/dsp_coefficient_port.h"
#include "regmaps/modules/resampling/dsp_synchronizer.h"
#include "regmaps/modules/resampling/single_fifo_adapter.h"
#include "regmaps/modules/resampling/task_manager.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr u32 kPosting = 0xFFC;

class ResamplingModules : public tPlatformFixture {
 protected:
  tRecordingBus bus{kPosting};
  tStatus2 status;
};

// Commit sets the hold (4 in 0x08) before it writes the configuration and the levels; arm clears
// it and disarm sets it again. In mode 2 the levels 10 and 20 change places, so 0x10 takes 20 and
// 0x14 takes 10. The delay goes to the task manager, 0x20 into its window at 0x100, and 0x405 is
// written as 5.
TEST_F(ResamplingModules, TheTriggerIsHeldUntilArmAndAWindowSwapsItsLevels) {
  struct tCase {
    i32 mode;
    u32 configuration, first, second;
  };
  for (const tCase& row :
       {tCase{0, 0x4100, 10, 20}, {1, 0x100, 10, 20}, {2, 0x2100, 20, 10}, {3, 0x100, 10, 20}, {4, 0x4100, 10, 20}}) {
    tSingleFifoAdapterRegMap fifo(bus, status);
    tResampTEsTaskManagerRegMap taskManager(bus, 0x100, status);
    tResamplingVibrexAnalogTriggerModule trigger(fifo, taskManager);
    trigger.setTrigger({.mode = row.mode, .selector = 33, .firstLevel = 10, .secondLevel = 20, .delay = 0x405});
    trigger.commit(status);
    trigger.arm(status);
    trigger.disarm(status);
    EXPECT_THAT(bus.take(), ElementsAre(W32(0x08, 4), W32(0x04, row.configuration), W32(0x10, row.first),
                                        W32(0x14, row.second), W32(0x120, 5), W32(0x08, 0), W32(0x08, 4)));
  }
}

TEST_F(ResamplingModules, WithoutAValidTriggerOnlyTheHoldIsWritten) {
  // Mode 5 is accepted while 6 and -1 are refused, yet the bus sees the same for all three: the
  // hold is set and arm does not clear it.
  for (const auto& [mode, code] : {std::pair{5, kSuccess}, {6, kBadSelector}, {-1, kBadSelector}}) {
    // Without this, the error from mode 6 would carry over into the row for -1.
    releaseStatus2(status);
    tSingleFifoAdapterRegMap fifo(bus, status);
    tResampTEsTaskManagerRegMap taskManager(bus, 0x100, status);
    tResamplingVibrexAnalogTriggerModule trigger(fifo, taskManager);
    trigger.setTrigger({.mode = mode});
    trigger.commit(status);
    trigger.arm(status);
    EXPECT_EQ(status.getCode(), code);
    EXPECT_THAT(bus.take(), ElementsAre(W32(0x08, 4)));
  }
}

class Synchronizers : public ResamplingModules {
 protected:
  // Entries are written in the order of the record, not of the channels: channel 1 goes to 0x30
  // and 0x34 before channel 0 goes to 0x20 and 0x24.
  Synchronizers() {
    record.entries.append({.channel = 1, .firstValue = 9, .secondValue = 2});
    record.entries.append({.channel = 0, .firstValue = 7, .secondValue = 3});
  }

  // An error from setRecords stays in the status that commit is then given, so refused records
  // reach no register.
  void commitAll(std::initializer_list<tDspSynchronizerRecord> given) {
    tSequence<tDspSynchronizerRecord> records;
    records.assign(given);
    all.setRecords(records, status);
    all.commit(status);
  }

  tResampTEsDspSynchronizerRegMap map{bus, status};
  tResampTEsDspSynchronizerRegMapInterface synchronizer{map, status};
  // With one synchronizer in the list, 0 is the only index that a record may carry.
  iPXIe8676_ResampTEsDspSynchronizerRegMap* const list[1] = {&synchronizer};
  tResamplingVibrexDspSynchronizerModule all{list};
  tDspSynchronizerRecord record{.longValue = 0x1'0000'0011,
                                .word0 = 1,
                                .word1 = 0x21,
                                .word2 = 0xAB,
                                .word3 = 0x23,
                                .word4 = 0xCD,
                                .word5 = 0x15,
                                .word6 = 5,
                                .word8 = 7,
                                .secondLongValue = 0x44'0000'0055};
};

// The low half of the long value, 0x11, goes to 0x04; word5 (0x15) sits from bit 8 of the control
// value 0xA0001501. Register 0x1C is written twice, first with word2 from bit 16, then with word4
// added in the low bits. Channels 0 and 1 give the mask 3 in 0x10, which uncommit clears.
TEST_F(Synchronizers, ARecordReachesItsRegistersInOrder) {
  commitAll({record});
  all.uncommit(status);
  EXPECT_THAT(bus.take(),
              ElementsAre(W32(0x30, 9), W32(0x34, 2), W32(0x20, 7), W32(0x24, 3), W32(0x04, 0x11), W32(0x08, 0x21),
                          W32(0x0C, 0x23), W32(0x1C, 0xAB0000), W32(0x1C, 0xAB00CD), W32(0x00, 0xA0001501),
                          W32(0x14, 7), W32(0x10, 3), W32(0x18, 1), R32(kPosting), W32(0x10, 0), R32(kPosting)));
}

// Bit 0 of the control register tells that the long value has a high half, which no other register takes.
TEST_F(Synchronizers, OnlyAHighHalfMarksTheLongValue) {
  // Both values share the low half 0x80000000 and differ in bit 32 alone, so a mark taken from bit
  // 31 would fail the first row.
  for (const auto& [longValue, control] :
       {std::pair{u64{0x8000'0000}, 0xA0001500u}, {u64{0x1'8000'0000}, 0xA0001501u}}) {
    record.longValue = longValue;
    commitAll({record});
    EXPECT_THAT(bus.take(), testing::Contains(W32(0x00, control))) << longValue;
  }
}

// Under bypass the control value has neither word5 nor the mark for the high half, 0x14 takes all
// ones, and without entries the channel mask is 0. The second long value then goes to the channel
// block, its high half 0x44 to 0x804 before its low half 0x55 to 0x800.
TEST_F(Synchronizers, ASingleOneCanBeBypassedAndLoadsItsChannelBlock) {
  tDoubleWriteRegs channelBlock(bus, 0x800, status);
  tResamplingVibrexSingleDspSynchronizerModule single(synchronizer, &channelBlock, 0);
  record.bypass = 1;
  record.entries.clear();
  single.setRecord(record, status);
  single.commit(status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x00, 0xA0000004), W32(0x14, 0xFFFFFFFF), W32(0x10, 0), W32(0x18, 1),
                                      R32(kPosting), W32(0x804, 0x44), W32(0x800, 0x55), R32(kPosting)));
}

// The single module has no use for register 0x1C, whatever the record says of it.
TEST_F(Synchronizers, ASingleOneLeavesRegister1CAlone) {
  tResamplingVibrexSingleDspSynchronizerModule single(synchronizer, nullptr, 0);
  single.setRecord(record, status);
  single.commit(status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x30, 9), W32(0x34, 2), W32(0x20, 7), W32(0x24, 3), W32(0x04, 0x11),
                                      W32(0x08, 0x21), W32(0x0C, 0x23), W32(0x00, 0xA0001501), W32(0x14, 7),
                                      W32(0x10, 3), W32(0x18, 1), R32(kPosting)));
}

// The good record that stands first in the list is not written either, so one bad record stops the
// whole set. The single take() at the end covers all the attempts, including the uncommit after a
// refusal.
TEST_F(Synchronizers, NumbersOutOfRangeAreRefusedBeforeAnyWrite) {
  tDspSynchronizerRecord badIndex = record;
  badIndex.index = 1;
  tDspSynchronizerRecord badChannel = record;
  badChannel.entries.append({.channel = 32});
  for (const tDspSynchronizerRecord& bad : {badIndex, badChannel}) {
    commitAll({record, bad});
    EXPECT_EQ(status.getCode(), kBadSelector);
    releaseStatus2(status);
  }
  tResamplingVibrexSingleDspSynchronizerModule single(synchronizer, nullptr, 0);
  single.setRecord(badChannel, status);
  single.commit(status);
  EXPECT_EQ(status.getCode(), kBadSelector);

  releaseStatus2(status);
  commitAll({badIndex});
  all.uncommit(status);
  EXPECT_THAT(bus.take(), IsEmpty());
}

// The upper half of 0x00 selects the slot: for slot 2, 0x20001 opens the second list and 0x20002
// the first, and the values follow one by one into 0x04. The second round commits equal records,
// which are written again but give a changed mask of 0.
TEST_F(ResamplingModules, CoefficientsAreAlwaysLoadedButOnlyNewOnesCountAsChanged) {
  tDspCoefficientPort port(bus, status);
  tDspCoefficientPort* const ports[] = {&port};
  // A slot for each lane of the group, however many channels an engine has.
  tKelvorDspSynchronizerModule module(ports, {.channelsPerEngine = 4, .laneCount = 8}, false, status);
  tSequence<tDualListRecord> records;
  records.append({.slot = 2, .delay = 40});
  records[0].secondList.assign(std::array{5u, 5u});
  records[0].firstList.append(6);
  const auto commit = [&] {
    module.setRecords(records, status);
    module.commit(status);
    return module.getChangedChannels();
  };

  for (const u32 changed : {4, 0}) {
    EXPECT_EQ(commit(), changed);
    EXPECT_THAT(bus.take(), ElementsAre(W32(0x00, 0x20001), W32(0x04, 5), W32(0x04, 5), W32(0x00, 0x20002),
                                        W32(0x04, 6), R32(kPosting)));
  }
  // Slot 2 has a new value and slot 7 is new, so bits 2 and 7 make 0x84. The mask given to
  // getMaximumDelay picks the slots: 0x7F leaves out slot 7 and its delay of 50.
  records[0].firstList[0] = 7;
  records.append({.slot = 7, .delay = 50});
  EXPECT_EQ(commit(), 0x84u);
  EXPECT_EQ(module.getMaximumDelay(0x7F, status), 40u);
  EXPECT_EQ(module.getMaximumDelay(0xFF, status), 50u);

  // Eight lanes give slots 0 to 7, so slot 8 is refused. The earlier writes are taken off first,
  // so the empty bus shows that the valid record for slot 7 was not loaded either.
  bus.take();
  records[0].slot = 8;
  commit();
  EXPECT_EQ(status.getCode(), kBadSelector);
  EXPECT_THAT(bus.take(), IsEmpty());
}

}  // namespace
}  // namespace nQelPellam100
