/*
 * Checks that channels and tasks sharing one Lumbra analog board do not disturb each other. The
 * excitation selections of all channels sit in one register, so a commit has to read it, replace
 * its own bits and write it back without another commit in between. Fault detection is shared by
 * its users: the first enable switches it on and the last disable switches it off. The threaded
 * tests run both at once from two threads.
 */
#include "model/modules/resampling/lumbra_front_end.h"
#include "platform/hosted/kernel/clock.h"
#include "primitives/channels/lumbra/analog_interface_module.h"
#include "primitives/channels/lumbra/fault_detection.h"
#include "regmaps/modules/lumbra/lumbra_set.h"
#include "tests/support/module_block_fixture.h"

// What the channels and the fault detection of one Lumbra module share on its analog board.
namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

class LumbraFrontEnd : public tModuleBlockFixture {
 protected:
  static constexpr u32 kExcitationSelect = kModule + 0xA48;
  static constexpr u32 kBoardControl = kModule + 0xF14;

  LumbraFrontEnd() {
    for (u32 channel = 0; channel < tLumbraFrontEnd::kChannelCount; ++channel) {
      // Each channel's block lies 0x20 bytes after the previous one, so channel 3 is at 0xEE0.
      frontEnd.dsps.pushBack(make<tAcExMeasDspRegMap>(status, maps.getBus(), 0xE80 + 0x20 * channel, status), status,
                             {"LumbraFrontEnd", __LINE__});
    }
    // Drops whatever the setup wrote, so the tests see only their own accesses.
    board.clearRecord();
  }

  tLumbraModuleRegMaps& maps = addMap<tLumbraModuleRegMaps>(kModule);
  tLumbraFrontEnd frontEnd{maps, status};
};

// The other channels' selections belong to other tasks, so only the channel's own two bits change.
TEST_F(LumbraFrontEnd, AChannelsExcitationSelectReplacesOnlyItsOwnBits) {
  const struct {
    u8 channel, select;
    // A channel's field starts at bit 8 * channel and is two bits wide. Select 7 on channel 3 is
    // therefore cut to 3, which gives 0x03 in the top byte.
    u32 written;
  } cases[] = {{2, 1, 0x02010202}, {0, 0, 0x02020200}, {3, 7, 0x03020202}};
  for (const auto& [channel, select, written] : cases) {
    // Fixes what the register reads as, so every case starts from the same selections whatever the
    // previous one wrote.
    board.stick(kExcitationSelect, ~0u, 0x02020202);
    tLumbraAnalogInterfaceChanConfigModule module(frontEnd);
    tSequence<tLumbraChannelEntry> records;
    records.append({.channel = channel, .excitationSelect = select}, status, {"LumbraFrontEnd", __LINE__});
    module.setRecords(records, status);
    module.commit(status);
    EXPECT_THAT(board.writesTo(kExcitationSelect), ElementsAre(written)) << int{channel};
    EXPECT_EQ(status.getCode(), kSuccess);
    board.clearRecord();
  }
}

using LumbraFrontEndThreaded = LumbraFrontEnd;

// Each commit reads the selections of all four channels and writes them back with its own: two at once lose none.
TEST_F(LumbraFrontEndThreaded, TwoChannelsCommittingAtOnceKeepEachOthersExcitationSelect) {
  model::tLumbraExcitation& excitation = board.add<model::tLumbraExcitation>(kModule + 0xA20);
  const auto commit = [&](u8 channel, u8 select, tStatus2& own) {
    // Each thread has a module of its own; only the front end is shared, so the exclusion cannot
    // rely on a lock inside the module.
    tLumbraAnalogInterfaceChanConfigModule module(frontEnd);
    tSequence<tLumbraChannelEntry> records;
    records.append({.channel = channel, .excitationSelect = select}, own, {"LumbraFrontEnd", __LINE__});
    module.setRecords(records, own);
    module.commit(own);
  };
  for (int round = 0; round < 20; ++round) {
    excitation.selectors = 0;
    tStatus2 other;
    {
      // The inner scope ends the thread before the selections and `other` are read.
      hosted::tThread thread([&] { commit(1, 2, other); });
      commit(2, 3, status);
    }
    // Channel 1 contributes 2 << 8 and channel 2 contributes 3 << 16. A lost update would leave
    // one of them at zero.
    EXPECT_EQ(excitation.selectors, 0x00030200u) << round;
    EXPECT_EQ(other.getCode(), kSuccess);
  }
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(LumbraFrontEndThreaded, TwoTasksSwitchTheFaultDetectionOnOnceAndOffOnce) {
  board.add<model::tLumbraAnalogBoard>(kModule + 0xF00);
  tLumbraFaultDetectionPrimitive detection(maps.analogBoardControl, status);
  // Runs the same step on two threads and returns when both are done, so no disable can overlap an
  // enable.
  const auto use = [&](void (tLumbraFaultDetectionPrimitive::*step)(tStatus2&)) {
    hosted::tThread other([&] {
      tStatus2 own;
      (detection.*step)(own);
      EXPECT_EQ(own.getCode(), kSuccess);
    });
    (detection.*step)(status);
  };
  use(&tLumbraFaultDetectionPrimitive::enable);
  EXPECT_THAT(board.writesTo(kBoardControl), ElementsAre(0x200));
  use(&tLumbraFaultDetectionPrimitive::disable);
  // writesTo() does not empty the record, so the earlier 0x200 is still listed; the two disables
  // added a single 0.
  EXPECT_THAT(board.writesTo(kBoardControl), ElementsAre(0x200, 0));
  EXPECT_EQ(status.getCode(), kSuccess);
}

}  // namespace
}  // namespace nQelPellam100
