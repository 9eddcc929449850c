#include <gmock/gmock.h>

#include "regmaps/modules/scanned/brisa_set.h"
#include "regmaps/modules/scanned/corvo_set.h"
#include "regmaps/modules/scanned/dunmar_set.h"
#include "tests/support/platform_fixture.h"
#include "tests/support/recording_bus.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ScannedSets : public tPlatformFixture {
 protected:
  tStatus2 status;
  tRecordingBus bus;
};

TEST_F(ScannedSets, BrisaPreservesTheBitsBesideItsSwitch) {
  bus.answers[0x8B4] = 0x00ABCDEF;
  tBrisaModuleRegMaps set(bus, status);
  set.reg8B4.writeBit24(1, status);
  EXPECT_THAT(bus.take(), ElementsAre(R32(0x8B4), W32(0x8B4, 0x01ABCDEF)));
}

TEST_F(ScannedSets, BrisaStartsDirtyExceptForItsGroupReadRegisters) {
  tBrisaModuleRegMaps set(bus, status);
  ASSERT_EQ(set.getRegisters().size(), 67);
  for (u32 index = 0; index < 67; ++index) {
    EXPECT_EQ(set.isDirty(index, status), index < 51 || (index - 51) % 4 >= 2) << index;
  }
  EXPECT_EQ(set.getRegisterOffset(48, status), 0x8A8);
  EXPECT_EQ(set.getRegisterOffset(56, status), 0x314);
  EXPECT_EQ(set.channelInterface.getRegisters().size(), 25);
  EXPECT_EQ(set.channelInterface.getRegisters()[11]->getRegister(), 0x1240);
}

TEST_F(ScannedSets, BrisaCommandBitsAreSentOnce) {
  tBrisaModuleRegMaps set(bus, status);
  bus.take();
  set.groupControl.at<3>().writeBit16(1, status);
  set.groupControl.at<3>().writeBit4(1, status);
  set.fifoAdapter.fifoControl.writeBit0(1, status);
  set.fifoAdapter.fifoControl.writeBit0(1, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x33C, 0x10000), W32(0x33C, 0x10), W32(0x4C, 1), W32(0x4C, 1)));
}

TEST_F(ScannedSets, Corvo) {
  tCorvoModuleRegMaps set(bus, status);
  EXPECT_THAT(bus.take(), IsEmpty());
  EXPECT_EQ(set.getRegisters().size(), 82);
  set.reg304Array.at<19>().flush(status);
  set.resistanceConfiguration.at<19>().writeBits1To0(2, status);
  set.channelInterface.command.writeDirectCommandEight(1, status);
  EXPECT_THAT(bus.take(), ElementsAre(W32(0x39C, 0), W32(0x8A0, 2), W32(0x220, 8)));
  EXPECT_EQ(set.reg300Array.at<0>().getLock(), set.reg304Array.at<0>().getLock());
}

TEST_F(ScannedSets, DunmarTriggerRegistersHaveTheirOwnWidths) {
  tDunmarModuleRegMaps set(bus, status);
  set.analogTrigger.flushAll(status);
  EXPECT_THAT(bus.take(), ElementsAre(W16(0x600), W8(0x604), W32(0x608), W32(0x60C), R32(0)));
}

TEST_F(ScannedSets, CommonBlockKeepsItsPublishedIdentifiers) {
  EXPECT_EQ(tQelCommonRegMap::translateFieldId(0x42000000, status), 0x10000000);
  EXPECT_EQ(tQelCommonRegMap::translateFieldId(0xE0000008, status), 0x00000002);
  EXPECT_EQ(tQelCommonRegMap::translateFieldId(0x0000000C, status), 0x08000003);
  EXPECT_EQ(tQelCommonRegMap::translateFieldId(0x4000000C, status), 0xFFFFFFFF);
  EXPECT_STREQ(status.getFile(), "pxie_vx/rbm/tQelCommonRegMap");
}

}  // namespace
}  // namespace nQelPellam100
