#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qel/broker/class.h>

#include "frame/class_instances.h"
#include "settings/accessory_settings.h"
#include "settings/channel_settings.h"
#include "settings/dac_settings.h"
#include "settings/input_transfer_settings.h"
#include "settings/task_settings.h"
#include "settings/timing_settings.h"
#include "tests/settings/wire_bytes.h"
#include "tests/support/module_fixture.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;

class SettingsFailure : public tModuleFixture {
 protected:
  template <class T>
  static void loseAllocation(tSequence<T>& sequence) {
    hosted::failAllocation(1);
    sequence.reserve(sequence.capacity() + 1);
  }

  template <class tUnit>
  static void loseAllocation(tGrowableString<tUnit>& text) {
    hosted::failAllocation(1);
    text.append(std::basic_string<tUnit>(100, 'x'));
  }

  /// Write, read and clone all report the loss before they touch anything.
  static void expectRefusal(iPrimitiveSettings& settings) {
    hosted::tByteWriter writer;
    const tWire input = zeroBytes(400);
    tObjectReader reader(input);
    i32 write = 0, read = kEndOfBufferWarning, clone = 0;
    settings.writeExternal(writer, write);
    settings.readExternal(reader, read);
    EXPECT_EQ(settings.clone(clone), nullptr);
    EXPECT_THAT((std::array{write, read, clone}), testing::Each(kMemoryFull));
    EXPECT_TRUE(writer.bytes().empty());
    EXPECT_EQ(reader.remaining(), input.size());
  }

  /// The loss shows only when the write has come that far, and not at all in a clone.
  static void expectLateRefusal(const iPrimitiveSettings& settings, size_t bytesBefore) {
    hosted::tByteWriter writer;
    i32 write = 0, clone = 0;
    settings.writeExternal(writer, write);
    EXPECT_EQ(write, kMemoryFull);
    EXPECT_EQ(writer.bytes().size(), bytesBefore);
    EXPECT_TRUE(tInstance<iCloneable>(settings.clone(clone)));
  }
};

TEST_F(SettingsFailure, AReadCutInsideAWordListEndsTheRecordAtTheNextSequence) {
  tBrisaChannelInterfaceSettings settings;
  settings.data.wordListB.append(1);
  settings.data.analogInputValue = 11;
  settings.data.groupB.mode = 12;
  settings.common.timingPeerID = 13;

  EXPECT_EQ(readInto(settings, words({0, 1, 1, 6, /* list A */ 3, 7})), kBadState);
  EXPECT_EQ(settings.data.timingMode, 6);
  EXPECT_THAT(settings.data.wordListA, ElementsAre(7, 0, 0));
  EXPECT_TRUE(settings.data.wordListB.empty());
  EXPECT_EQ(settings.data.analogInputValue, 11u);
  EXPECT_EQ(settings.data.groupB.mode, 12);
  EXPECT_EQ(settings.common.timingPeerID, 13u);
}

TEST_F(SettingsFailure, AReadCutInsideAnElementFillsUpWithReadDefaults) {
  tEskarelChannelConfigSettings settings;
  EXPECT_EQ(readInto(settings, words({2, /* groups */ 2, /* entries */ 2, 1})), kBadState);
  const auto& groups = settings.data.entryGroups;
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(groups[0].size(), 2u);
  EXPECT_EQ(groups[0][0].word1, 0u);  // begun, so it takes the reader's 0
  EXPECT_EQ(groups[0][1].word1, 3u);
  EXPECT_TRUE(groups[1].empty());
  EXPECT_EQ(settings.data.modeValue, 0u);
}

TEST_F(SettingsFailure, TheAccessoryImageStopsAtTheFirstError) {
  tAccSettings settings;
  EXPECT_EQ(readInto(settings, kIdentifier + words({1000}) + bytes({1, 2})), kBadState);
  EXPECT_THAT(settings.expectedImage, ElementsAre(1, 2));
}

TEST_F(SettingsFailure, ACountThatCannotBeReservedSpoilsTheObject) {
  tTEDSSettings settings;
  EXPECT_EQ(readInto(settings, kIdentifier + words({0, kNone})), kMemoryFull);
  EXPECT_TRUE(settings.numbers.empty());
  expectRefusal(settings);
}

TEST_F(SettingsFailure, AClassChecksItsOwnContainersAndThoseOfItsRecords) {
  tKelvorChannelConfigSettings kelvor;
  loseAllocation(kelvor.data.pairs);
  expectRefusal(kelvor);

  tInputImmediateTransferSettings transfer;
  loseAllocation(transfer.link.primitiveClassName);
  expectRefusal(transfer);

  tAccSettings accessory;
  loseAllocation(accessory.expectedImage);
  expectRefusal(accessory);

  for (auto text : {&tCounterTaskSettings::firstText, &tCounterTaskSettings::secondText}) {
    tCounterTaskSettings counter;
    loseAllocation(counter.*text);
    expectRefusal(counter);
  }
}

TEST_F(SettingsFailure, DeeperContainersAreCheckedWhenTheirTurnComes) {
  tEskarelTimingSettings timing;
  loseAllocation(timing.data.timingPart.secondChannels);
  expectLateRefusal(timing, 22 * 4);

  tOrlanChannelConfigSettings orlan;
  loseAllocation(orlan.data.lists.dualLists);
  expectLateRefusal(orlan, 6 * 4);

  tLumbraChannelConfigSettings lumbra;
  loseAllocation(lumbra.synchronizerIdentifiers);
  expectLateRefusal(lumbra, 24 + 8 + 17 + kIdentifier.size() + 16);
}

TEST_F(SettingsFailure, TheRecordAccessorReportsALossAndStillAnswers) {
  tMorvikChannelConfigSettings settings;
  tStatus2 status;
  setStatusCode(status, kEndOfBufferWarning);
  settings.getChannelConfigData(status);
  EXPECT_EQ(status.getCode(), kEndOfBufferWarning);

  loseAllocation(settings.data.dualLists);
  EXPECT_EQ(&settings.getChannelConfigData(status), &settings.data);
  EXPECT_EQ(status.getCode(), kMemoryFull);
}

TEST_F(SettingsFailure, TheDACSettingsCheckAgainAfterAnAssignmentAndKeepTheResult) {
  tAORefactorDACSettings source, copy;
  source.channels.resize(2);
  tStatus2 status;
  EXPECT_EQ(source.getChannelRecord(1, status), &source.channels[1]);
  copy.checkContainers(status);
  EXPECT_EQ(source.getChannelRecord(2, status), nullptr);
  EXPECT_EQ(status.getCode(), kBadSelector);

  hosted::failAllocation(1);
  copy = source;
  expectRefusal(copy);
  releaseStatus2(status);
  copy.checkContainers(status);
  EXPECT_EQ(status.getCode(), kMemoryFull);
  EXPECT_STREQ(status.getFile(), "tAORefactorDACSettings");
  EXPECT_EQ(status.getLine(), 166u);
}

// Whatever an element lost on the way in, the object refuses every later use until it is read afresh.
TEST_F(SettingsFailure, AnAllocationLostInsideAListElementOfAReadSpoilsTheObject) {
  tStatus2 named;
  tAORefactorDACSettings dacs;
  dacs.channels.resize(2);
  dacs.channels[1].identifier = tGeneralIdentifier(tGUID(1, 2, 3, 4), "AnalogOutputChannel", 3, named);
  tCalAccessoryConfigurationSettings accessory;
  accessory.data.entries.resize(2);
  accessory.data.entries[1].lines.assign(std::vector<u8>{1, 2, 3});
  accessory.data.entries[1].values.assign(std::vector<u32>{4, 5, 6});

  const auto sweep = [&]<class T>(const T& filled) {
    hosted::tByteWriter writer;
    i32 written = 0;
    filled.writeExternal(writer, written);
    ASSERT_EQ(written, 0);
    const tWire wire = writer.bytes();
    failEachAllocation([&] {
      T settings;
      const i32 read = readInto(settings, wire);
      if (read == 0) return true;
      EXPECT_EQ(read, kMemoryFull);
      expectRefusal(settings);
      return false;
    });
  };
  sweep(dacs);
  sweep(accessory);

  // A channel name lost in a copy also shows where a supervisor asks for the record.
  hosted::failAllocation(2);
  tAORefactorDACSettings copy = dacs;
  ASSERT_TRUE(copy.channels[1].identifier.hasFailed());
  tStatus2 status;
  copy.getChannelRecord(0, status);
  EXPECT_EQ(status.getCode(), kMemoryFull);
  EXPECT_STREQ(status.getFile(), "tAORefactorDACSettings");
}

TEST_F(SettingsFailure, ACloneOfAnotherClassIsDiscarded) {
  const tClassImplementation impostor("impostor", newInstance<tPowerAmpSettings>, deleteObjectInstance,
                                      classIDOf<tEEPROMSettings>());
  i32 status = 0;
  EXPECT_EQ(tEEPROMSettings().clone(status), nullptr);
  EXPECT_EQ(status, kBadCast);
}

}  // namespace
}  // namespace nQelVarnel100
