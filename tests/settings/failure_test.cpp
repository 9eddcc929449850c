#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qel/broker/class.h>
#include <qel/resources/parameter_block.h>

#include "frame/class_instances.h"
#include "platform/hosted/kernel/heap.h"
#include "settings/accessory_settings.h"
#include "settings/channel_settings.h"
#include "settings/dac_settings.h"
#include "settings/input_transfer_settings.h"
#include "settings/output_settings.h"
#include "settings/task_settings.h"
#include "settings/timing_settings.h"
#include "settings/wire/record_reader.h"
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

  /// Reads a record from input that ends too soon.
  static void readCut(auto& record, const tWire& input) {
    tObjectReader reader(input);
    i32 status = kSuccess;
    readExternal(record, reader, status);
    EXPECT_EQ(status, kBadState);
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

TEST_F(SettingsFailure, ACountTheBytesLeftCannotCarryEndsTheRecordAsACutBeforeIt) {
  const tWire head = words({0, 1, 1, 6});
  for (const tWire& input : {head + words({3, 7}), head + words({kNone}), head}) {
    tBrisaChannelInterfaceSettings settings;
    settings.data.wordListA.append(2);
    settings.data.wordListB.append(1);
    settings.data.analogInputValue = 11;
    settings.common.timingPeerID = 13;
    hosted::forgetLargestBlockRequested();

    EXPECT_EQ(readInto(settings, input), kBadState);
    EXPECT_LT(hosted::largestBlockRequested(), input.size());
    EXPECT_EQ(settings.data.timingMode, 6);
    EXPECT_TRUE(settings.data.wordListA.empty());
    EXPECT_THAT(settings.data.wordListB, ElementsAre(1));
    EXPECT_EQ(settings.data.analogInputValue, 11u);
    EXPECT_EQ(settings.common.timingPeerID, 13u);
    EXPECT_EQ(readInto(settings, written(tBrisaChannelInterfaceSettings())), kSuccess);
  }
}

TEST_F(SettingsFailure, AReadCutInsideAnElementFillsUpWithReadDefaults) {
  // Three entries take at least 60 bytes, and that many follow; the first is longer than the least.
  tCalAccessoryConfigurationData accessory;
  const tWire first = words({1, 2, 24}) + zeroBytes(24) + words({0, 3});
  const tWire cut = words({5, 6, 0, /* values */ 1});
  const tWire input = words({3}) + first + cut;
  tObjectReader reader(input);
  i32 status = kSuccess;
  readExternal(accessory, reader, status);
  EXPECT_EQ(status, kBadState);
  const auto& entries = accessory.entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].lines.size(), 24u);
  EXPECT_EQ(entries[0].parameter, 3u);
  EXPECT_EQ(entries[1].divisor, 6u);  // begun, so it has what was there
  EXPECT_TRUE(entries[1].values.empty());
  EXPECT_EQ(entries[2].kind, 4);
  EXPECT_FALSE(accessory.entries.hasFailed());

  // An inner count cut off still leaves the outer sequence its count.
  tEskarelChannelConfigSettings eskarel;
  EXPECT_EQ(readInto(eskarel, words({2, /* groups */ 2, /* entries */ 2, 1})), kBadState);
  const auto& groups = eskarel.data.entryGroups;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(groups[0].empty() && groups[1].empty());
  EXPECT_EQ(eskarel.data.modeValue, 0u);
}

// A group with a form of its own is not begun once the read has failed: it keeps what it held, while a plain field
// before it takes the reader's 0.
TEST_F(SettingsFailure, AGroupIsNotBegunOnceTheReadFailed) {
  tInputTimingData timing;
  timing.word17 = 5;
  timing.fifo = {1, 2, 3, 4};
  readCut(timing, zeroWords(17) + zeroBytes(2));
  EXPECT_EQ(timing.word17, 0u);
  EXPECT_THAT(timing.fifo, testing::FieldsAre(1, 2u, 3u, 4u));

  tVibrexTimingPart part;
  part.flag = 5;
  part.fifo = {1, 2, 3, 4};
  part.blocks = {6, 7, 8, 9, 10};
  readCut(part, zeroWords(1) + zeroBytes(2));
  EXPECT_EQ(part.flag, 0u);
  EXPECT_THAT(part.fifo, testing::FieldsAre(1, 2u, 3u, 4u));
  EXPECT_THAT(part.blocks, testing::FieldsAre(6u, 7u, 8u, 9u, 10u));
}

// Whatever they held, the plain fields behind the cut take the reader's 0, in every width.
TEST_F(SettingsFailure, EveryPlainFieldBehindTheCutTakesTheReadersZero) {
  tLumbraChannelEntry lumbra{.channel = 1, .excitation = 2, .dspMode = 3, .excitationSelect = 4, .boardWord = 5};
  readCut(lumbra, bytes({7, 0}));
  EXPECT_EQ(lumbra.channel, 7);
  EXPECT_EQ(lumbra.excitation, 0u);
  EXPECT_EQ(lumbra.dspMode, 0);
  EXPECT_EQ(lumbra.excitationSelect, 0);
  EXPECT_EQ(lumbra.boardWord, 0);

  tChannelTail tail{1, 2, 3, 4, 5};
  readCut(tail, zeroBytes(2));
  EXPECT_THAT(tail, testing::FieldsAre(0, 0, 0, 0, 0u));

  tPhysicalValue value{1, 2, 3};
  readCut(value, zeroBytes(2));
  EXPECT_THAT(value, testing::FieldsAre(0, 0, 0));

  tOutputFIFOTransferData transfer{1, 2, 3, 4, 5};
  readCut(transfer, zeroBytes(2));
  EXPECT_THAT(transfer, testing::FieldsAre(0u, 0u, 0u, 0u, 0u));
}

TEST_F(SettingsFailure, ACountTheStreamCarriesGrowsItsListNoFurther) {
  tTEDSSettings settings;
  const tWire input = kIdentifier + words({0, 600}) + zeroWords(600) + kBase;
  hosted::forgetLargestBlockRequested();
  EXPECT_EQ(readInto(settings, input), kSuccess);
  EXPECT_EQ(settings.numbers.size(), 600u);
  EXPECT_LE(hosted::largestBlockRequested(), 600 * sizeof(u32));
}

TEST_F(SettingsFailure, TheAccessoryImageStopsAtTheFirstError) {
  tAccSettings settings;
  EXPECT_EQ(readInto(settings, kIdentifier + words({3}) + bytes({1, 2})), kBadState);
  EXPECT_TRUE(settings.expectedImage.empty());
  EXPECT_EQ(readInto(settings, kIdentifier + words({2}) + bytes({1, 2}) + kBase), kSuccess);
  EXPECT_THAT(settings.expectedImage, ElementsAre(1, 2));
}

TEST_F(SettingsFailure, ACountThatCannotBeReservedSpoilsTheObject) {
  tTEDSSettings settings;
  hosted::failAllocation(1);
  EXPECT_EQ(readInto(settings, kIdentifier + words({0, 2, 5, 6})), kMemoryFull);
  EXPECT_TRUE(settings.numbers.empty());
  expectRefusal(settings);
}

TEST_F(SettingsFailure, TheBaseIsReadAfterTheRecordWasCut) {
  // A control block's end is only a warning, under which the base still takes the reader's 0.
  tTEDSSettings settings;
  tStatus2 status;
  settings.setRuntimePrimitiveID(77, status);
  const tWire cut = kIdentifier + words({0, 3, 1});
  nQelRokkel100::tDelegatingControlParameterBlock block(cut.data(), cut.size());
  i32 word = kSuccess;
  settings.readExternal(block, word);
  EXPECT_EQ(word, kEndOfBufferWarning);
  EXPECT_TRUE(settings.numbers.empty());
  EXPECT_EQ(settings.getRuntimePrimitiveID(status), 0u);
}

TEST_F(SettingsFailure, AControlBlockEndsACountItCannotCarryUnderAWarningItWasHanded) {
  // The block's end adds nothing to a warning already there, and still stops the list where the block stops.
  tTEDSSettings settings;
  settings.numbers.append(9);
  const tWire cut = kIdentifier + words({0, kNone, 1});
  nQelRokkel100::tDelegatingControlParameterBlock block(cut.data(), cut.size());
  i32 word = kDeviceNotRoutedWarning;
  hosted::forgetLargestBlockRequested();
  settings.readExternal(block, word);
  EXPECT_EQ(word, kDeviceNotRoutedWarning);
  EXPECT_TRUE(settings.numbers.empty());
  EXPECT_LT(hosted::largestBlockRequested(), cut.size());
}

TEST_F(SettingsFailure, AnInnerListThatCannotBeReservedFailsOnlyThatRead) {
  tCalAccessoryConfigurationSettings accessory;
  accessory.data.entries.resize(2);
  accessory.data.entries[1].lines.assign(std::initializer_list<u8>{1, 2});
  accessory.data.entries[1].values.assign(std::initializer_list<u32>{7});
  tEskarelChannelConfigSettings eskarel;
  eskarel.data.entryGroups.resize(2);
  eskarel.data.entryGroups[1].resize(3);

  // With room for the object's own list made beforehand, whatever the read loses is inside an element.
  const auto sweep = [&]<class T>(const T& filled, auto list) {
    const tWire good = written(filled);
    failEachAllocation([&] {
      T settings;
      if (!(settings.data.*list).reserve((filled.data.*list).size())) return true;
      const i32 read = readInto(settings, good);
      if (read == kSuccess) return true;
      EXPECT_EQ(read, kMemoryFull);
      EXPECT_EQ(readInto(settings, good), kSuccess);
      EXPECT_EQ(written(settings), good);
      return false;
    });
  };
  sweep(accessory, &tCalAccessoryConfigurationData::entries);
  sweep(eskarel, &tEskarelChannelConfigData::entryGroups);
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
TEST_F(SettingsFailure, AnAllocationLostInsideAListElementFailsTheReadAndSpoilsNoMoreThanItsList) {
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
    i32 outcome = 0;
    filled.writeExternal(writer, outcome);
    ASSERT_EQ(outcome, 0);
    const tWire wire = writer.bytes();
    failEachAllocation([&] {
      T settings;
      const i32 read = readInto(settings, wire);
      if (read == 0) return true;
      EXPECT_EQ(read, kMemoryFull);
      // A list of the object's own that could not grow spoils it; what an element lost stays with that read, and
      // the same object then takes the stream whole.
      hosted::tByteWriter probe;
      i32 probed = 0;
      settings.writeExternal(probe, probed);
      if (probed == kMemoryFull) {
        expectRefusal(settings);
      } else {
        EXPECT_EQ(readInto(settings, wire), kSuccess);
        EXPECT_EQ(written(settings), wire);
      }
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
