#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frame/array_writer.h"
#include "settings/accessory_settings.h"
#include "settings/channel_settings.h"
#include "settings/dac_settings.h"
#include "settings/input_transfer_settings.h"
#include "settings/output_settings.h"
#include "settings/task_settings.h"
#include "settings/timing_settings.h"
#include "settings/wire/record_reader.h"
#include "settings/wire/record_writer.h"
#include "tests/settings/wire_bytes.h"

namespace nQelVarnel100 {
namespace {

using testing::ElementsAre;

template <tWireRecord T>
tWire recordBytes(const T& record) {
  hosted::tByteWriter writer;
  i32 status = 0;
  writeExternal(record, writer, status);
  EXPECT_EQ(status, 0);
  return writer.bytes();
}

template <tWireRecord T>
T readRecord(const tWire& wire) {
  T record;
  tObjectReader reader(wire);
  i32 status = 0;
  readExternal(record, reader, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(reader.remaining(), 0u);
  return record;
}

TEST(WireFormat, IntegersTravelMostSignificantByteFirstInTheirOwnWidth) {
  EXPECT_EQ(recordBytes(tValuePair{{1, 2, 3}, {-4, -5, 6}}),
            bytes({0, 0, 0, 1, 0, 2, 0, 3, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFB, 0, 6}));
  EXPECT_EQ(recordBytes(tChannelTail{1, 1, 2, 3, 4}), bytes({0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}));
  EXPECT_EQ(recordBytes(tOutputFIFOTransferData{1, 2, 3, 0x1122334455667788, 4}),
            words({1, 2, 3, 0x11223344, 0x55667788, 4}));
}

TEST(WireFormat, A128BitValueTravelsMostSignificantWordFirst) {
  EXPECT_EQ(recordBytes(tU128Value{{1, 2, 3, 4}}), words({4, 3, 2, 1}));
  const auto value = readRecord<tU128Value>(words({4, 3, 2, 1}));
  EXPECT_EQ(value.high(), 0x400000003u);
  EXPECT_EQ(value.low(), 0x200000001u);
}

TEST(WireFormat, TwoEskarelBytesTravelAsWords) {
  tEskarelTimingData data;
  data.tail12 = 0xAB;
  data.tail13 = 0xCD;
  tWire wire = recordBytes(data);
  EXPECT_EQ(tWire(wire.end() - 20, wire.end()), words({0xAB, 0xCD, 0, kNone, 0}));

  wire.resize(wire.size() - 20);
  EXPECT_EQ(readRecord<tEskarelTimingData>(wire + words({0x1234, 0, 0, 0, 0})).tail12, 0x34);
}

TEST(WireFormat, FourMorvikAccessoryWordsTravelAsBytes) {
  const tWire wire = recordBytes(tMorvikChannelSettings{0x101, 2, 3, 0xFF, 7});
  EXPECT_EQ(wire, bytes({1, 2, 3, 0xFF}) + words({7}));
  EXPECT_EQ(readRecord<tMorvikChannelSettings>(wire).setting3, 0xFFu);
}

TEST(WireFormat, StringsAndMembersThatWriteThemselves) {
  tCounterTaskSettings counter;
  counter.guid = tGUID(1, 2, 3, 4);
  counter.firstText = u"a\x20AC";
  counter.word0 = 5;
  counter.word1 = 6;
  counter.secondText = u"b";
  tStatus2 status;
  counter.setRuntimePrimitiveID(9, status);
  EXPECT_EQ(written(counter),
            words({1, 2, 3, 4, 2}) + bytes({0, 'a', 0x20, 0xAC}) + words({5, 6, 1}) + bytes({0, 'b'}) + words({9}));

  tAOImmedTransferSettings transfer;
  transfer.link.factoryClassName = "xy";
  EXPECT_EQ(written(transfer), words({0, 0, 0, kNone, kNone, 2}) + bytes({'x', 'y'}) + words({0}) + kBase);
}

TEST(WireFormat, SequencesNestAsACountAndTheirElements) {
  const tWire wire =
      words({1, /* kind */ 2, 3, /* lines */ 2}) + bytes({4, 5}) + words({/* values */ 2, 7, 8, 9, 10, 11});
  const auto data = readRecord<tCalAccessoryConfigurationData>(wire);
  ASSERT_EQ(data.entries.size(), 1u);
  EXPECT_EQ(data.entries[0].divisor, 3u);
  EXPECT_THAT(data.entries[0].lines, ElementsAre(4, 5));
  EXPECT_THAT(data.entries[0].values, ElementsAre(7, 8));
  EXPECT_EQ(data.entries[0].parameter, 9u);
  EXPECT_EQ(data.columnCount, 11u);
  EXPECT_EQ(recordBytes(data), wire);

  const tWire groups = words({2, /* groups */ 2, 0, 1, 1}) + bytes({2}) + words({3, 4, 5});
  const auto eskarel = readRecord<tEskarelChannelConfigData>(groups);
  ASSERT_EQ(eskarel.entryGroups.size(), 2u);
  ASSERT_EQ(eskarel.entryGroups[1].size(), 1u);
  EXPECT_EQ(eskarel.entryGroups[1][0].word2, 4u);
  EXPECT_EQ(recordBytes(eskarel), groups);
}

TEST(WireFormat, ElementsHaveTheirSizesAndReadDefaults) {
  const tWire range = zeroBytes(16);
  EXPECT_EQ(recordBytes(tChannelInterfaceEntry{}), zeroBytes(31));
  EXPECT_EQ(recordBytes(tWordTriple{}), zeroBytes(12));
  EXPECT_EQ(recordBytes(tGorskChannelEntry{}), words({2}) + zeroBytes(11));
  EXPECT_EQ(recordBytes(tEskarelChannelEntry{}), zeroBytes(5) + words({3, 0}));
  EXPECT_EQ(recordBytes(tPXIe_8535ChannelEntry{}), words({0}) + range + words({0x800000, 0, 0}));
  EXPECT_EQ(recordBytes(tPXIe_8676AIChannelEntry{}), zeroWords(5) + range + words({0x800000, 0}));
  EXPECT_EQ(recordBytes(tJastroChannelEntry{}), words({0, 3, 0, 0, 0}) + range + words({0x800000, 0}));
  EXPECT_EQ(recordBytes(tKelvorChannelEntry{}), words({0, 0, 0, 0, 0x800000, 0}));
  EXPECT_EQ(recordBytes(tDualListRecord{}), words({kNone, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(recordBytes(tLumbraChannelEntry{}), zeroBytes(45));
  EXPECT_EQ(recordBytes(tMorvikChannelEntry{}), words({0, 0, 0, 0, 3, 1, 1, 0, 0x800000, 0, 0}));
  EXPECT_EQ(recordBytes(tOrlanChannelEntry{}), zeroBytes(4 + 12 + 4) + range + words({0, 0, 0x800000, 0, 0}));
  EXPECT_EQ(recordBytes(tVibrexChannelData{}), zeroBytes(4 + 8 + 28 + 4 + 4 + 4 + 8));
  EXPECT_EQ(recordBytes(tFalunChannelEntry{}), words({0, 1, 0, 2, 0, 0x400000, 0}));
  EXPECT_EQ(recordBytes(tPXIe_8676AOChannelEntry{}), words({0, 0, 0, 2, 0, 0x400000, 0, 0, 0}));
  EXPECT_EQ(recordBytes(tPureToneRecord{}), zeroWords(8 + 7) + zeroBytes(2 * 8));
  EXPECT_EQ(recordBytes(tInternalStreamChannel{}), bytes({0xFF}) + zeroBytes(7));
  EXPECT_EQ(recordBytes(tCalAccessoryConfigurationEntry{}), words({4, 0, 0, 0, 0}));
  EXPECT_EQ(recordBytes(tDACChannelRecord{}), words({0, 0, 1, 1, 2}) + kIdentifier);
}

TEST(WireFormat, AFullBufferIsOnlyAWarning) {
  u8 buffer[8];
  tArrayWriter array(buffer);
  tObjectWriter writer(array);
  i32 status = 0;
  tOutputHWTSPControllerSettings().writeExternal(writer, status);
  EXPECT_EQ(status, kEndOfBufferWarning);
  EXPECT_EQ(tWire(buffer, buffer + 8), words({4, 100}));
}

}  // namespace
}  // namespace nQelVarnel100
