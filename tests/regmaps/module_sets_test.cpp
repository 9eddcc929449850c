/*
 * Builds whole module register sets on a recording bus, drives a few registers of each and
 * compares the exact list of bus accesses. In the chained calls the set methods only gather field
 * values, and the closing write sends them as one word. An expected address is the block's base
 * plus the register's offset, plus the element's place in an array. The expected values also show
 * which bits a register keeps for its next write and which it drops once sent. Order counts in
 * each list, so moving a call in a test changes what it must expect.
 */
#include <gmock/gmock.h>

#include <memory>

#include "regmaps/modules/eskarel/eskarel_set.h"
#include "regmaps/modules/falun/falun_set.h"
#include "regmaps/modules/gorsk/gorsk_set.h"
#include "regmaps/modules/jastro/jastro_set.h"
#include "regmaps/modules/kelvor/kelvor_set.h"
#include "regmaps/modules/lumbra/lumbra_set.h"
#include "regmaps/modules/morvik/morvik_set.h"
#include "regmaps/modules/orlan/orlan_set.h"
#include "regmaps/modules/pradis/pradis_set.h"
#include "regmaps/modules/pxie8676/pxie8676_set.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ModuleSets : public tPlatformFixture {
 protected:
  // None of these sets touches the bus while it is built.
  template <class tSet>
  std::unique_ptr<tSet> build() {
    // Status is checked with EXPECT, as a function returning a value cannot use ASSERT.
    auto set = std::make_unique<tSet>(bus, status);
    EXPECT_EQ(status.getCode(), kSuccess);
    // With nothing recorded so far, the accesses a test lists come from its own calls.
    EXPECT_THAT(bus.take(), IsEmpty());
    return set;
  }

  tStatus2 status;
  tRecordingBus bus;
};

TEST_F(ModuleSets, Pradis) {
  const auto set = build<tPradisModuleRegMaps>();
  set->scanEntries.at<7>().flush(status);
  // One word results: data 0xAB, channel 5 at bit 16 and the strobe at bit 20 give 0x1500AB.
  set->channelTable.command.setData(0xAB, status).setChannel(5, status).writeStrobe(1, status);
  // The answer must be in place before the read. The result starts at bit 4, and bit 17 of the
  // answer is not part of it, which leaves 0xFED.
  bus.answers[0x180] = 0x2FED0;
  EXPECT_EQ(set->temperatureSensor.state.readResult(status), 0xFED);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x820, 0), W32(0x140, 0x1500AB), R32(0x180)));
}

TEST_F(ModuleSets, Gorsk) {
  const auto set = build<tGorskModuleRegMaps>();
  // An ASSERT, as the loop below relies on this count.
  ASSERT_EQ(set->getRegisters().size(), 43);
  for (u32 index = 0; index < 43; ++index) {
    // A newly built set counts its registers as still to be written, apart from these four
    // indexes.
    EXPECT_EQ(set->isDirty(index, status), index != 33 && index != 34 && index != 37 && index != 38) << index;
  }

  // The steps differ by array: element 7 lies at 0x0A4 + 7 * 8 = 0xDC here and at 0x840 + 7 * 4 =
  // 0x85C on the next line.
  set->reg0A4Array.at<7>().flush(status);
  set->bridgeConfiguration.at<7>().writeFrontEndB(3, status);
  set->timingEngine.command.writeDirectStart(1, status);
  set->tripleWrite.reg008.writeBit0(1, status);
  set->teds.data.at<7>().refresh(status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0xDC, 0), W32(0x85C, 0x3000), W32(0x150, 0x10000), W32(0x98, 1), R32(0x8A8)));
}

TEST_F(ModuleSets, EskarelWritesItsEngineThrough) {
  const auto set = build<tEskarelModuleRegMaps>();
  set->inputControl.command.writeEnableFifoError(1, status);
  // Sends 1 and not 0x100001: the bit written just before is not carried along.
  set->inputControl.command.writeStart(1, status);
  set->inputControl.channels.at<7>().writeLast(1, status);
  // Repeats the same value on purpose, and the list expects it twice: an equal value is not
  // skipped here.
  set->inputControl.channels.at<7>().writeLast(1, status);
  set->inputTiming.reg088.writeBits21To20(3, status);
  set->dacModulators.channelValues.at<7>().flush(status);
  set->powerControl.pwm.at<8>().writeValue(255, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x700, 0x100000), W32(0x700, 1), W32(0x754, 0x80000000),
                                      W32(0x754, 0x80000000), W32(0x888, 0x300000), W32(0x1028, 0), W32(0x328, 0xFF)));
}

TEST_F(ModuleSets, Jastro) {
  const auto set = build<tJastroModuleRegMaps>();
  // The field has 25 bits, so the value is cut to 0x1FFFFFF. Element 3 lies at 0x600 + 0x04 + 3 *
  // 0x10 = 0x634.
  set->calibration.secondWords.at<3>().writeValue(0xFFFFFFFF, status);
  set->channelConfig.diagnostics.refresh(status);
  set->powerSupply.command.writeDirectBit2(1, status);
  // The byte count starts at bit 3: 32 << 3 is 0x100, and operation 4 makes it 0x104.
  set->teds.control.setOperation(4, status).writeByteCount(32, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x634, 0x1FFFFFF), R32(0x60), W32(0x3C0, 4), W32(0x104, 0x104)));
}

TEST_F(ModuleSets, FalunKeepsOnlyTheLevelBitOfItsCommands) {
  const auto set = build<tFalunModuleRegMaps>();
  set->analogInterface.calInputCommand.setBit8(1, status).writeStart(1, status);
  // Bit 8 is a level and stays, while the start bit 9 has cleared itself, so this sends 0x500 and
  // not 0x700.
  set->analogInterface.calInputCommand.writeStop(1, status);
  // Field 2 covers bits 3..2, so a value of 1 is sent as 4.
  set->fifoAdapters.channelModes.writeField(2, 1, status);
  set->frontPanelLeds.control.setOverride(1, status).writeThirdLed(2, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x50, 0x300), W32(0x50, 0x500), W32(0x400, 4), W32(0x3B0, 0x41)));
}

TEST_F(ModuleSets, KelvorSlotsLieInBlocksAndItsPulseIsNotUndone) {
  const auto set = build<tKelvorModuleRegMaps>();
  // Element 9 is the second of the second block, at 0xE00 + 0x40 + 4 = 0xE44.
  set->calibration.firstWords.at<9>().writeValue(1, status);
  set->calibration.secondWords.at<31>().writeValue(2, status);
  // A zero is sent although the register already holds zero, because it has not been written yet.
  set->channelTable.words.at<7>().writeRegister(0, status);
  set->auxControl.command.writePulse(1, status);
  // Causes no access: the pulse bit cleared itself after the first write, so 0 is no change.
  set->auxControl.command.writePulse(0, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0xE44, 1), W32(0xEFC, 2), W32(0xFC, 0), W32(0x70, 1)));
}

TEST_F(ModuleSets, Lumbra) {
  const auto set = build<tLumbraModuleRegMaps>();
  // Slot 3 of the third block of four: 0xE00 + 2 * 0x20 + 3 * 4 = 0xE4C.
  set->calibration.reg000Array.at<8 + 3>().flush(status);
  set->analogBoardControl.channelControl.at<1>().setOddSelector(2, status).writeSelect(1, status);
  // The select bit 12 is gone by now, but the odd selector 2 is kept, which gives 0x10002.
  set->analogBoardControl.channelControl.at<1>().writeApplyCalibration(1, status);
  set->excitationDac.command.writeField(27, 1, status);
  // Position 33 does not fit its field and is cut to 1; source 8 at bit 8 adds 0x800.
  set->rawDataFifoAdapter.listEntry.setPosition(33, status).writeSource(8, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0xE4C, 0), W32(0xF04, 0x1002), W32(0xF04, 0x10002), W32(0xA40, 0x20000000),
                                      W32(0xA00, 0x801)));
}

TEST_F(ModuleSets, MorvikAccessoryBlocksNeverReachTheBus) {
  const auto set = build<tMorvikModuleRegMaps>();
  // 500 is 0x1F4 in the upper half and 90 is 0x5A in the lower.
  set->pllDebounce.counts.setHigh(500, status).writeLow(90, status);
  set->analogConfig.channels.at<3>().flush(status);
  set->calibration.secondWords.at<2>().writeValue(0x1000000, status);
  // Adds no write to the list; its only trace is the closing read of address 0.
  set->accessoryC20.flushAll(status, true);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x140, 0x01F4005A), W32(0x4C, 0), W32(0x928, 0x1000000), R32(0)));
}

TEST_F(ModuleSets, Orlan) {
  const auto set = build<tOrlanModuleRegMaps>();
  set->analogInterface.command.writeRegister(0x3C000000, status);
  // The bits of 0x3C000000 all clear themselves, so the word reached the bus but the register
  // holds 0 again.
  EXPECT_EQ(set->analogInterface.command.getRegister(), 0);
  set->analogInterface.readBack.at<2>().refresh(status);
  set->calibration.secondWords.at<5>().flush(status);
  set->channelErrors.clear.at<3>().writeChannels(5, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x100, 0x3C000000), R32(0x140), W32(0xF4, 0), W32(0x8C, 5)));
}

TEST_F(ModuleSets, PXIe8676) {
  const auto set = build<tPXIe8676ModuleRegMaps>();
  set->analogInterface.reg028Array.at<1>().flush(status);
  set->healthMonitor.reg000.writeBit24(1, status);
  // Both values fit this adapter's wider fields: 127 stays 0x7F and 64 << 8 is 0x4000.
  set->rawDataFifoAdapter.listEntry.setPosition(127, status).writeSource(64, status);
  set->sharedResources.reg018.writeField(19, 3, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x134, 0), W32(0x1A0, 0x1000000), W32(0x4A0, 0x407F), W32(0xB18, 3 << 28)));
}

// One element too far would be the first of the next array.
TEST_F(ModuleSets, AChannelBeyondAnArrayIsRefused) {
  const auto set = build<tPXIe8676ModuleRegMaps>();
  // The index is checked at run time. The chained write still runs after the refusal, and it must
  // change neither the bus nor a register.
  set->analogInterface.inputChannels.at(2, status).writeGain(7, status);
  EXPECT_EQ(status.getCode(), kBadSelector);
  EXPECT_THAT(bus.take(), IsEmpty());
  // Looks at the whole block, since a stray gain would show up in a neighbouring array and not in
  // this one.
  for (const tRegister* entry : set->analogInterface.getRegisters()) EXPECT_EQ(entry->getRegister(), 0);
}

}  // namespace
}  // namespace nQelPellam100
