/*
 * Checks the byte layout of the settings records against bytes spelled out by hand. A record goes
 * through writeExternal into a growing byte buffer, and going the other way a wire is read into a
 * fresh record that must use it up. Small tests settle the basic rules of width, byte order,
 * strings, counts and default values; the large table then holds whole records to them in both
 * directions. Types that write themselves go through written instead of recordBytes. The last test
 * covers a buffer of fixed size, where running out of room is reported through the status.
 */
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

// Writes one record through a writer made for this call, so no bytes of an earlier record can be
// in the result. A status other than zero is reported as a test failure, but the bytes are still
// returned and the caller's comparison runs too.
template <tWireRecord T>
tWire recordBytes(const T& record) {
  hosted::tByteWriter writer;
  i32 status = 0;
  writeExternal(record, writer, status);
  EXPECT_EQ(status, 0);
  return writer.bytes();
}

// Reads one record and insists that the wire is used up. Without the check on remaining, a reader
// that stops before the last field would go unnoticed wherever that field's default happens to
// equal the expected value.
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
  // Each half is a 32-bit value and two 16-bit ones, eight bytes in all. Negative numbers travel
  // in two's complement at their own width: -4 becomes FF FF FF FC, while -5 in a 16-bit field
  // becomes FF FB.
  EXPECT_EQ(recordBytes(tValuePair{{1, 2, 3}, {-4, -5, 6}}),
            bytes({0, 0, 0, 1, 0, 2, 0, 3, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFB, 0, 6}));
  // The second field is a single byte with no padding after it, so the record takes 17 bytes and
  // the words behind the byte start at odd offsets.
  EXPECT_EQ(recordBytes(tChannelTail{1, 1, 2, 3, 4}), bytes({0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}));
  // A 64-bit field counts as two words with the high half first, so 0x1122334455667788 gives
  // 0x11223344 and then 0x55667788.
  EXPECT_EQ(recordBytes(tOutputFIFOTransferData{1, 2, 3, 0x1122334455667788, 4}),
            words({1, 2, 3, 0x11223344, 0x55667788, 4}));
}

// Element 0 of the array in memory is the least significant word, so the order is reversed on the
// wire: {1, 2, 3, 4} is sent as 4, 3, 2, 1.
TEST(WireFormat, A128BitValueTravelsMostSignificantWordFirst) {
  EXPECT_EQ(recordBytes(tU128Value{{1, 2, 3, 4}}), words({4, 3, 2, 1}));
  const auto value = readRecord<tU128Value>(words({4, 3, 2, 1}));
  // The upper half is built from the first two words on the wire, 4 and 3, as 4 * 2^32 + 3. The
  // lower half takes 2 and 1 in the same way.
  EXPECT_EQ(value.high(), 0x400000003u);
  EXPECT_EQ(value.low(), 0x200000001u);
}

// These two members hold a byte in memory but take four bytes on the wire, so their width must not
// be derived from the member's type.
TEST(WireFormat, TwoEskarelBytesTravelAsWords) {
  tEskarelTimingData data;
  data.tail12 = 0xAB;
  data.tail13 = 0xCD;
  tWire wire = recordBytes(data);
  // The last 20 bytes are five words. Comparing just these keeps the test independent of the
  // fields that come before them.
  EXPECT_EQ(tWire(wire.end() - 20, wire.end()), words({0xAB, 0xCD, 0, kNone, 0}));

  // The same five words are cut off and replaced by values too wide for a byte. Reading keeps the
  // low byte and reports no error: 0x1234 becomes 0x34 and 0x5678 becomes 0x78.
  wire.resize(wire.size() - 20);
  const auto reread = readRecord<tEskarelTimingData>(wire + words({0x1234, 0x5678, 0, 0, 0}));
  EXPECT_EQ(reread.tail12, 0x34);
  EXPECT_EQ(reread.tail13, 0x78);
}

// The reverse of the Eskarel case: the members are wider than the byte they travel in. Writing
// keeps the low byte, so 0x101 is sent as 1, and the fifth member still takes a whole word.
TEST(WireFormat, FourMorvikAccessoryWordsTravelAsBytes) {
  const tWire wire = recordBytes(tMorvikChannelSettings{0x101, 2, 3, 0xFF, 7});
  EXPECT_EQ(wire, bytes({1, 2, 3, 0xFF}) + words({7}));
  // The byte is widened without a sign. Read as a signed byte, 0xFF would come back as 0xFFFFFFFF.
  EXPECT_EQ(readRecord<tMorvikChannelSettings>(wire).setting3, 0xFFu);
}

TEST(WireFormat, StringsAndMembersThatWriteThemselves) {
  tCounterTaskSettings counter;
  counter.guid = tGUID(1, 2, 3, 4);
  // The count in front of a wide string is in 16-bit units, not bytes. These two units are sent as
  // the count 2 and then 00 61 20 AC, high byte first.
  counter.firstText = u"a\x20AC";
  counter.word0 = 5;
  counter.word1 = 6;
  counter.secondText = u"b";
  tStatus2 status;
  // The ID is written last, behind both texts, although it is set through a call and not as a
  // plain member.
  counter.setRuntimePrimitiveID(9, status);
  EXPECT_EQ(written(counter),
            words({1, 2, 3, 4, 2}) + bytes({0, 'a', 0x20, 0xAC}) + words({5, 6, 1}) + bytes({0, 'b'}) + words({9}));

  // A narrow string has a count as well, but one byte for each character. No padding follows: the
  // next word begins right after the two letters.
  tAOImmedTransferSettings transfer;
  transfer.link.factoryClassName = "xy";
  EXPECT_EQ(written(transfer), words({0, 0, 0, kNone, kNone, 2}) + bytes({'x', 'y'}) + words({0}) + kBase);
}

TEST(WireFormat, SequencesNestAsACountAndTheirElements) {
  // Read from the left: one entry with kind 2 and divisor 3, then two lines of one byte each, two
  // values of a word each, and 9 as the entry's parameter. The remaining 10 and 11 belong to the
  // enclosing record.
  const tWire wire =
      words({1, /* kind */ 2, 3, /* lines */ 2}) + bytes({4, 5}) + words({/* values */ 2, 7, 8, 9, 10, 11});
  const auto data = readRecord<tCalAccessoryConfigurationData>(wire);
  // The entry is indexed below, so the test has to stop here when the count is wrong.
  ASSERT_EQ(data.entries.size(), 1u);
  EXPECT_EQ(data.entries[0].divisor, 3u);
  EXPECT_THAT(data.entries[0].lines, ElementsAre(4, 5));
  EXPECT_THAT(data.entries[0].values, ElementsAre(7, 8));
  EXPECT_EQ(data.entries[0].parameter, 9u);
  EXPECT_EQ(data.columnCount, 11u);
  // Writing the record again also covers what is not looked at one by one, such as the entry's
  // kind and the word 10 in front of columnCount.
  EXPECT_EQ(recordBytes(data), wire);

  // The first 2 is a field of the record and the second is the number of groups. The first group
  // is empty and keeps its place as a bare count of 0. The second holds one entry of 13 bytes:
  // word 1, byte 2, words 3 and 4. The closing 5 is the record's own again.
  const tWire groups = words({2, /* groups */ 2, 0, 1, 1}) + bytes({2}) + words({3, 4, 5});
  const auto eskarel = readRecord<tEskarelChannelConfigData>(groups);
  ASSERT_EQ(eskarel.entryGroups.size(), 2u);
  ASSERT_EQ(eskarel.entryGroups[1].size(), 1u);
  EXPECT_EQ(eskarel.entryGroups[1][0].word2, 4u);
  EXPECT_EQ(recordBytes(eskarel), groups);
}

// Writing a default record shows two things at once: the total size, and which defaults are not
// zero. An empty sequence adds just its count, one zero word.
TEST(WireFormat, ElementsHaveTheirSizesAndReadDefaults) {
  // A range has two ends, and each end is a word and two 16-bit values: 2 * (4 + 2 + 2) = 16
  // bytes.
  const tWire range = zeroBytes(16);
  EXPECT_EQ(recordBytes(tChannelInterfaceEntry{}), zeroBytes(31));
  EXPECT_EQ(recordBytes(tWordTriple{}), zeroBytes(12));
  // The first word defaults to 2. The 11 zero bytes are a word, three single bytes and another
  // word, which makes 15 bytes for the entry.
  EXPECT_EQ(recordBytes(tGorskChannelEntry{}), words({2}) + zeroBytes(11));
  EXPECT_EQ(recordBytes(tEskarelChannelEntry{}), zeroBytes(5) + words({3, 0}));
  EXPECT_EQ(recordBytes(tPXIe_8535ChannelEntry{}), words({0}) + range + words({0x800000, 0, 0}));
  EXPECT_EQ(recordBytes(tPXIe_8676AIChannelEntry{}), zeroWords(5) + range + words({0x800000, 0}));
  EXPECT_EQ(recordBytes(tJastroChannelEntry{}), words({0, 3, 0, 0, 0}) + range + words({0x800000, 0}));
  EXPECT_EQ(recordBytes(tKelvorChannelEntry{}), words({0, 0, 0, 0, 0x800000, 0}));
  // Three words, the counts of two empty lists and two more words. The leading kNone is the
  // default of the first word, so a cleared record would not do here.
  EXPECT_EQ(recordBytes(tDualListRecord{}), words({kNone, 0, 0, 0, 0, 0, 0}));
  // Four groups of words mixed with single bytes: 1 + 6 * 4 + 1 + 2 * 4 + 1 + 2 * 4 + 2 = 45.
  EXPECT_EQ(recordBytes(tLumbraChannelEntry{}), zeroBytes(45));
  EXPECT_EQ(recordBytes(tMorvikChannelEntry{}), words({0, 0, 0, 0, 3, 1, 1, 0, 0x800000, 0, 0}));
  // The channel takes 4 bytes, the setting 12 (a word, then a word with two 16-bit values) and the
  // parameter 4. The range and five words follow.
  EXPECT_EQ(recordBytes(tOrlanChannelEntry{}), zeroBytes(4 + 12 + 4) + range + words({0, 0, 0x800000, 0, 0}));
  // In order: the index, a 64-bit value, seven words, the count of the empty entries, two words
  // and a second 64-bit value, 60 bytes in all.
  EXPECT_EQ(recordBytes(tVibrexChannelData{}), zeroBytes(4 + 8 + 28 + 4 + 4 + 4 + 8));
  EXPECT_EQ(recordBytes(tFalunChannelEntry{}), words({0, 1, 0, 2, 0, 0x400000, 0}));
  EXPECT_EQ(recordBytes(tPXIe_8676AOChannelEntry{}), words({0, 0, 0, 2, 0, 0x400000, 0, 0, 0}));
  // Eight plain words and the counts of seven empty lists, then the two 64-bit fields. As all of
  // it is zero, this row settles the size but not the order, which the table further down does.
  EXPECT_EQ(recordBytes(tPureToneRecord{}), zeroWords(8 + 7) + zeroBytes(2 * 8));
  EXPECT_EQ(recordBytes(tInternalStreamChannel{}), bytes({0xFF}) + zeroBytes(7));
  EXPECT_EQ(recordBytes(tCalAccessoryConfigurationEntry{}), words({4, 0, 0, 0, 0}));
  EXPECT_EQ(recordBytes(tDACChannelRecord{}), words({0, 0, 1, 1, 2}) + kIdentifier);
}

// A record's bytes from its published layout, and the same bytes read into a fresh record and written again.
struct tPinnedRecord {
  // Names the row in a failure message, since the rows are compared in a loop.
  const char* name;
  tWire expected;
  tWire written;
  tWire reread;
};

// Reads from the expected bytes and not from the writer's output, so a mistake shared by reader
// and writer cannot hide. The calls run while the table is being built, so a failure inside
// recordBytes or readRecord appears without the row's name.
template <tWireRecord T>
tPinnedRecord pinned(const char* name, const T& record, tWire expected) {
  return {name, expected, recordBytes(record), recordBytes(readRecord<T>(expected))};
}

// Appends the values in the order given. Callers name the element type because a plain list such
// as {0x51} would be deduced as int, and a list of braced records could not be deduced at all.
template <class T>
tSequence<T> sequenceOf(std::initializer_list<T> values) {
  tSequence<T> sequence;
  for (const T& value : values) sequence.append(value);
  return sequence;
}

// Fields that share a default would pass a round trip in either order, so every field has a value of its own.
TEST(WireFormat, EveryFieldOfARecordWithSharedDefaultsHasItsOwnPlace) {
  // Single bytes have values from 0x11 and words from 0x21, so the expected bytes show which width
  // each field has. boardWord is a 16-bit field and gets two different bytes, 0x31 and 0x32, to
  // show their order.
  const tLumbraChannelEntry lumbra{.channel = 0x11,
                                   .excitation = 0x21,
                                   .calibration0 = 0x22,
                                   .calibration1 = 0x23,
                                   .calibration2 = 0x24,
                                   .dspWord0 = 0x25,
                                   .dspWord1 = 0x26,
                                   .dspMode = 0x12,
                                   .boardSwitch = 0x27,
                                   .dspBit16 = 0x28,
                                   .excitationSelect = 0x13,
                                   .commandChoice = 0x29,
                                   .dspBit24 = 0x2A,
                                   .boardWord = 0x3132};
  // Serves twice: as a row of its own, and as the one element of the internal-stream record, where
  // the same eight bytes must follow a count of 1.
  const tInternalStreamChannel stream{
      .kind = 0x11, .value = 0x12, .synchronize = 0x21, .routing = 0x13, .source = 0x14};

  tPureToneRecord tone;
  tone.channel = 0x21;
  // All eight bytes differ, so swapped halves or a reversed byte order change the result.
  tone.phase = 0x4142434445464748;
  tone.phaseIncrements = sequenceOf<u64>({0x51});
  tone.secondPhaseIncrements = sequenceOf<u64>({0x52, 0x53});
  tone.control0 = 0x22;
  tone.control1 = 0x23;
  tone.control2 = 0x24;
  tone.control3 = 0x25;
  tone.control4And5 = 0x6162636465666768;
  // The three lists have one, two and three elements. Lists that change places therefore differ in
  // their counts as well as in their values.
  tone.pidCoefficientsA = sequenceOf<u32>({0x31});
  tone.pidCoefficientsB = sequenceOf<u32>({0x32, 0x33});
  tone.pidCoefficientsC = sequenceOf<u32>({0x34, 0x35, 0x36});
  tone.control6 = 0x26;
  tone.loadSequence = sequenceOf<u32>({0x37});
  tone.initialPhaseIncrements = sequenceOf<u64>({0x54});
  tone.pidSetting0 = 0x27;
  tone.pidSetting1 = 0x28;

  tVibrexChannelData channel;
  channel.index = 0x21;
  channel.longValue = 0x4142434445464748;
  channel.word0 = 0x22;
  channel.word1 = 0x23;
  channel.word2 = 0x24;
  channel.word3 = 0x25;
  channel.word4 = 0x26;
  channel.word5 = 0x27;
  channel.word6 = 0x28;
  // Two entries of three words each: the wire has the count 2, not 6, and then the six words
  // without anything between the entries.
  channel.entries = sequenceOf<tVibrexChannelEntry>({{0x31, 0x32, 0x33}, {0x34, 0x35, 0x36}});
  channel.bypass = 0x29;
  channel.word8 = 0x2A;
  channel.secondLongValue = 0x5152535455565758;

  // No count or header goes before the block; it is just its 14 words in this order.
  const tVibrexTimingWordBlock block{.blockWord0 = 0x21,
                                     .blockWord1 = 0x22,
                                     .blockWord2 = 0x23,
                                     .blockWord3 = 0x24,
                                     .blockWord4 = 0x25,
                                     .blockWord5 = 0x26,
                                     .blockWord6 = 0x27,
                                     .blockWord7 = 0x28,
                                     .blockWord8 = 0x29,
                                     .blockWord9 = 0x2A,
                                     .blockWord10 = 0x2B,
                                     .blockWord11 = 0x2C,
                                     .blockWord12 = 0x2D,
                                     .blockWord13 = 0x2E};

  tOutputTimingData timing;
  // The plain words count up from 0x100 in wire order, so a gap or a swap is easy to spot in the
  // expected row. The list and the 64-bit value have numbers of their own and interrupt the count.
  timing.updateDivisor = 0x100;
  timing.firstCount = 0x101;
  timing.repeatCount = 0x102;
  timing.iterations = 0x103;
  timing.updateSource = 0x104;
  timing.word5 = 0x105;
  timing.word6 = 0x106;
  timing.word7 = 0x107;
  timing.word8 = 0x108;
  timing.word9 = 0x109;
  timing.word10 = 0x10A;
  timing.word11 = 0x10B;
  timing.word12 = 0x10C;
  timing.word13 = 0x10D;
  timing.word14 = 0x10E;
  timing.word15 = 0x10F;
  timing.fifoMode = 0x110;
  timing.word17 = 0x111;
  // Stands between word17 and waitAfterPulse on the wire, as the count 2 and its two elements.
  timing.words = sequenceOf<u32>({0x201, 0x202});
  timing.waitAfterPulse = 0x112;
  timing.word19 = 0x113;
  timing.word20 = 0x114;
  timing.word21 = 0x115;
  timing.longValue = 0x4142434445464748;
  timing.word22 = 0x116;
  timing.startMode = 0x117;
  timing.externalReference = 0x118;
  timing.word25 = 0x119;
  timing.word26 = 0x11A;

  // Each end of the range mixes widths: {0x22, 0x31, 0x32} is sent as 00 00 00 22 00 31 00 32.
  const tPXIe_8535ChannelEntry entry8535{.channel = 0x21,
                                         .range = {{0x22, 0x31, 0x32}, {0x23, 0x33, 0x34}},
                                         .word1 = 0x24,
                                         .dspValue = 0x25,
                                         .modeFlag = 0x26};

  // The record's general entries stay empty, so its bytes begin with a zero count before the Gorsk
  // entries.
  tGorskChannelInterfaceData gorsk;
  gorsk.gorskEntries = sequenceOf<tGorskChannelEntry>({{0x21, 0x22, 0x11, 0x12, 0x13, 0x23}});
  // The second value of the tail is a single byte, as in tChannelTail, which is why it is numbered
  // 0x14 among the words.
  gorsk.tail = {0x24, 0x14, 0x25, 0x26, 0x27};
  gorsk.triples = sequenceOf<tWordTriple>({{0x28, 0x29, 0x2A}});

  tKelvorChannelConfigData kelvor;
  kelvor.head = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
  kelvor.tail = {0x27, 0x11, 0x28, 0x29, 0x2A};
  // A keyed list puts its key before its count: 0x31, 2, 0x41, 0x42. The group below has an empty
  // list and so gives 0x34 and 0.
  kelvor.wordLists = sequenceOf<tKeyedWordList>({{0x31, sequenceOf<u32>({0x41, 0x42})}});
  kelvor.pairs = sequenceOf<tWordPair>({{0x32, 0x33}});
  kelvor.adcBankPulse = 0x2B;
  kelvor.listGroups = sequenceOf<tKeyedDualListGroup>({{0x34, {}}});
  kelvor.dspTimingWord = 0x2C;

  // The identifier is left at its default and comes first, which puts kIdentifier at the start of
  // the expected bytes.
  tChannelCommon common;
  common.commonWord0 = 0x21;
  common.timingLinkMode = 0x22;
  common.timingPeerID = 0x23;
  common.timingEngineID = 0x24;

  tBrisaChannelInterfaceData brisa;
  brisa.switchValue = 0x21;
  brisa.switchEnable = 0x22;
  brisa.timingMode = 0x23;
  // Lists A and B differ in length, so the reader must take each count from its own list to reach
  // analogInputValue at the right offset.
  brisa.wordListA = sequenceOf<u32>({0x31});
  brisa.wordListB = sequenceOf<u32>({0x32, 0x33});
  brisa.analogInputValue = 0x24;
  brisa.groupA = {0x25, 0x26, 0x27, 0x28};
  brisa.groupB = {0x29, 0x2A, 0x2B, 0x2C};

  const tPXIe_8676AIChannelEntry entry8676{.channel = 0x21,
                                           .entryWord1 = 0x22,
                                           .switchS = 0x23,
                                           .channelConfiguration = 0x24,
                                           .coupling = 0x25,
                                           .range = {{0x26, 0x31, 0x32}, {0x27, 0x33, 0x34}},
                                           .calibrationA = 0x28,
                                           .calibrationB = 0x29};

  tMorvikChannelConfigData morvik;
  morvik.head = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
  // One entry of 11 words. The channel records are left empty, so a zero count stands between the
  // head and the count of these entries.
  morvik.entries =
      sequenceOf<tMorvikChannelEntry>({{0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B}});
  morvik.tail = {0x27, 0x11, 0x28, 0x29, 0x2A};
  // Both inner lists have their own count, giving 1, 0x41 and then 2, 0x42, 0x43. The two closing
  // words come after the second list, not between the lists.
  morvik.dualLists = sequenceOf<tDualListRecord>(
      {{0x31, 0x32, 0x33, sequenceOf<u32>({0x41}), sequenceOf<u32>({0x42, 0x43}), 0x34, 0x35}});

  tVibrexTimingPart timingPart;
  timingPart.mode = 0x21;
  timingPart.flag = 0x22;
  timingPart.fifo = {0x23, 0x24, 0x25, 0x26};
  // The fourth value is 64 bits wide, so this part takes six words for its five values.
  timingPart.blocks = {0x27, 0x28, 0x29, 0x4142434445464748, 0x2A};
  timingPart.firstChannels = sequenceOf<u32>({0x31});
  timingPart.secondChannels = sequenceOf<u32>({0x32, 0x33});
  timingPart.sharedErrorMask = 0x2B;

  tCorvoChannelInterfaceData corvo;
  corvo.resistanceConfigs = sequenceOf<i32>({0x31, 0x32});
  corvo.timingMode = 0x21;
  corvo.triples = sequenceOf<tWordTriple>({{0x22, 0x23, 0x24}});
  corvo.analogInputValue = 0x25;

  // Twenty-two words, 0x100 to 0x115 in wire order. The nested fifo adds its four words in place,
  // with no count.
  const tInputTimingData inputTiming{.word0 = 0x100,
                                     .word1 = 0x101,
                                     .word2 = 0x102,
                                     .word3 = 0x103,
                                     .word4 = 0x104,
                                     .word5 = 0x105,
                                     .word6 = 0x106,
                                     .totalCount = 0x107,
                                     .sampleMode = 0x108,
                                     .pretriggerCount = 0x109,
                                     .continuous = 0x10A,
                                     .word11 = 0x10B,
                                     .word12 = 0x10C,
                                     .softwareTimed = 0x10D,
                                     .word14 = 0x10E,
                                     .actionParameter = 0x10F,
                                     .externalReference = 0x110,
                                     .word17 = 0x111,
                                     .fifo = {0x112, 0x113, 0x114, 0x115}};

  // The wire order is not the order of these initializers alone: the timing part, left at its
  // defaults, stands between externalReference and settleTime, and the default word block stands
  // between preCount and tailBlock.
  const tVibrexTimingEngineData engine{.totalCount = 0x21,
                                       .referenceMode = 0x22,
                                       .word2 = 0x23,
                                       .pretriggerCount = 0x24,
                                       .continuous = 0x25,
                                       .softwareTimed = 0x26,
                                       .word6 = 0x27,
                                       .externalReference = 0x28,
                                       .settleTime = 0x29,
                                       .preCount = 0x2A,
                                       .tailBlock = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A}};
  // Fifteen words: mode 5, the flag, four for the FIFO, six for the blocks, the counts of two
  // empty channel lists and the error mask. The timing-engine and Falun rows both contain it, so a
  // changed default in this part shows up in both.
  const tWire defaultTimingPart = words({5, 0, /* FIFO */ 0, 4, 0, 0, /* blocks */ 0, 0, 0, 0, 0, 0, 0, 0, 0});

  tIdentifiedTimingParameters parameters;
  parameters.linkMode = 0x21;
  parameters.linkPeerID = 0x22;
  parameters.secondPeerID = 0x23;
  parameters.periodUpdateDisabled = 0x24;
  parameters.refuseCommit = 0x25;
  parameters.linkSubMode = 0x26;
  parameters.linkParameter = 0x27;

  // The default timing part is written before these four fields, and wordD ends the record as two
  // bytes, not as a word.
  const tFalunCalAITimingData falun{.wordA = 0x21, .channelConfiguration = 0x22, .wordC = 0x23, .wordD = 0x3132};
  // Shared by the two input records below. It appears in their rows as 0x34, 0x33, 0x32, 0x31,
  // most significant word first.
  const tU128Value period{{0x31, 0x32, 0x33, 0x34}};
  const tInputImmediateTransferData immediate{.waitMode = 0x21,
                                              .channelCount = 0x22,
                                              .sampleStride = 0x23,
                                              .finiteAcquisition = 0x24,
                                              .totalSamples = 0x4142434445464748,
                                              .hardwareTimed = 0x25,
                                              .samplePeriod = period,
                                              .word5 = 0x26,
                                              .holdOffEnable = 0x27,
                                              .holdOffInterval = 0x28};
  const tInputHWTSPControllerData inputPoint{.slotBytes = 0x21,
                                             .valueBytes = 0x22,
                                             .valuesPerSample = 0x23,
                                             .skipThreshold = 0x24,
                                             .skipIsWarning = 0x25,
                                             .skipCheckEnable = 0x26,
                                             .dataWaitMode = 0x27,
                                             .sampleWaitMode = 0x28,
                                             .samplePeriod = period,
                                             .preCountFlag = 0x29};
  tOutputHWTSPControllerData outputPoint{
      .word0 = 0x21, .countLimit = 0x22, .warnOnly = 0x23, .word3 = 0x24, .waitMode = 0x25};
  outputPoint.channels = sequenceOf<u32>({0x31});

  tOrlanChannelConfigData orlan;
  orlan.head = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26};
  // Just the index is set, so the rest of the 60-byte channel record is zero. The expected row
  // spells this out as 36 zero bytes, three zero words and 8 more zero bytes after 0x41.
  orlan.lists.channelRecords = sequenceOf<tVibrexChannelData>({{.index = 0x41}});
  // The second list is empty on purpose of position: its count of 0 must still stand between 0x42
  // and the closing words 0x34 and 0x35.
  orlan.lists.dualLists = sequenceOf<tDualListRecord>({{0x31, 0x32, 0x33, sequenceOf<u32>({0x42}), {}, 0x34, 0x35}});
  orlan.entries = sequenceOf<tOrlanChannelEntry>({{.channel = 0x51,
                                                   .setting = {0x52, {0x53, 0x61, 0x62}},
                                                   .parameter = 0x54,
                                                   .range = {{0x55, 0x63, 0x64}, {0x56, 0x65, 0x66}},
                                                   .switchB = 0x57,
                                                   .switchA = 0x58,
                                                   .calibrationA = 0x59,
                                                   .calibrationB = 0x5A,
                                                   .switchC = 0x5B}});
  orlan.tail = {0x27, 0x11, 0x28, 0x29, 0x2A};
  // These two words follow the tail directly and end the record.
  orlan.levelScaling = 0x2B;
  orlan.extraWord1 = 0x2C;

  tInternalStreamData streamRecord;
  streamRecord.pllReference = 0x21;
  streamRecord.configuration = 0x22;
  streamRecord.channels = sequenceOf<tInternalStreamChannel>({stream});

  // Each row is written and read when the array is initialized; the loop below merely compares the
  // results.
  const tPinnedRecord records[] = {
      pinned("input timing record", inputTiming,
             words({0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10A,
                    0x10B, 0x10C, 0x10D, 0x10E, 0x10F, 0x110, 0x111, 0x112, 0x113, 0x114, 0x115})),
      pinned("timing-engine record", engine,
             words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28}) + defaultTimingPart +
                 words({0x29, 0x2A, /* word block */ 0,    0,    0,    0,    0,    0,    1,    0,    0,    0,   0, 64,
                        0,    0,    /* tail block */ 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A})),
      pinned("timing parameters", parameters, kIdentifier + words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27})),
      pinned("Falun calibration timing record", falun,
             defaultTimingPart + words({0x21, 0x22, 0x23}) + bytes({0x31, 0x32})),
      pinned("immediate input record", immediate,
             words({0x21, 0x22, 0x23, 0x24, 0x41424344, 0x45464748, 0x25, /* period */ 0x34, 0x33, 0x32, 0x31, 0x26,
                    0x27, 0x28})),
      pinned("single-point input record", inputPoint,
             words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, /* period */ 0x34, 0x33, 0x32, 0x31, 0x29})),
      pinned("single-point output record", outputPoint, words({0x21, 0x22, 0x23, 0x24, 0x25, /* channels */ 1, 0x31})),
      pinned("channel common part", common, kIdentifier + words({0x21, 0x22, 0x23, 0x24})),
      pinned("Brisa record", brisa,
             words({/* entries */ 0, 0x21, 0x22, 0x23, /* list A */ 1, 0x31, /* list B */ 2, 0x32, 0x33, 0x24, 0x25,
                    0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C})),
      pinned("8676 input entry", entry8676,
             words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26}) + bytes({0, 0x31, 0, 0x32}) + words({0x27}) +
                 bytes({0, 0x33, 0, 0x34}) + words({0x28, 0x29})),
      pinned("Morvik record", morvik,
             words({0x21,
                    0x22,
                    0x23,
                    0x24,
                    0x25,
                    0x26,
                    /* channel records */ 0,
                    /* entries */ 1,
                    0x51,
                    0x52,
                    0x53,
                    0x54,
                    0x55,
                    0x56,
                    0x57,
                    0x58,
                    0x59,
                    0x5A,
                    0x5B,
                    /* tail */ 0x27}) +
                 bytes({0x11}) +
                 words({0x28, 0x29, 0x2A, /* dual lists */ 1, 0x31, 0x32, 0x33, 1, 0x41, 2, 0x42, 0x43, 0x34, 0x35})),
      pinned("timing part", timingPart,
             words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41424344, 0x45464748, 0x2A, /* first */ 1,
                    0x31, /* second */ 2, 0x32, 0x33, 0x2B})),
      pinned("Lumbra entry", lumbra,
             bytes({0x11}) + words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26}) + bytes({0x12}) + words({0x27, 0x28}) +
                 bytes({0x13}) + words({0x29, 0x2A}) + bytes({0x31, 0x32})),
      pinned("internal-stream channel", stream, bytes({0x11, 0x12}) + words({0x21}) + bytes({0x13, 0x14})),
      pinned("internal-stream record", streamRecord,
             words({0x21, 0x22, /* channels */ 1}) + bytes({0x11, 0x12}) + words({0x21}) + bytes({0x13, 0x14})),
      pinned(
          "Orlan record", orlan,
          words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, /* channel records */ 1, 0x41}) + zeroBytes(8 + 28) +
              words({/* entries */ 0, 0, 0}) + zeroBytes(8) +
              words({/* dual lists */ 1, 0x31, 0x32, 0x33, 1, 0x42, 0, 0x34, 0x35, /* entries */ 1, 0x51, 0x52, 0x53}) +
              bytes({0, 0x61, 0, 0x62}) + words({0x54, 0x55}) + bytes({0, 0x63, 0, 0x64}) + words({0x56}) +
              bytes({0, 0x65, 0, 0x66}) + words({0x57, 0x58, 0x59, 0x5A, 0x5B, /* tail */ 0x27}) + bytes({0x11}) +
              words({0x28, 0x29, 0x2A, 0x2B, 0x2C})),
      pinned("pure-tone record", tone,
             words({0x21,
                    0x41424344,
                    0x45464748,
                    /* first list */ 1,
                    0,
                    0x51,
                    /* second list */ 2,
                    0,
                    0x52,
                    0,
                    0x53,
                    0x22,
                    0x23,
                    0x24,
                    0x25,
                    0x61626364,
                    0x65666768,
                    /* three word lists */ 1,
                    0x31,
                    2,
                    0x32,
                    0x33,
                    3,
                    0x34,
                    0x35,
                    0x36,
                    0x26,
                    /* fourth word list */ 1,
                    0x37,
                    /* third list */ 1,
                    0,
                    0x54,
                    0x27,
                    0x28})),
      pinned("Vibrex channel record", channel,
             words({0x21, 0x41424344, 0x45464748, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,       0x28,      /* entries */ 2,
                    0x31, 0x32,       0x33,       0x34, 0x35, 0x36, 0x29, 0x2A, 0x51525354, 0x55565758})),
      pinned("word block", block,
             words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E})),
      pinned("output timing record", timing,
             words({0x100, 0x101, 0x102, 0x103,      0x104,      0x105, 0x106, 0x107,         0x108, 0x109, 0x10A,
                    0x10B, 0x10C, 0x10D, 0x10E,      0x10F,      0x110, 0x111, /* words */ 2, 0x201, 0x202, 0x112,
                    0x113, 0x114, 0x115, 0x41424344, 0x45464748, 0x116, 0x117, 0x118,         0x119, 0x11A})),
      pinned("8535 channel entry", entry8535,
             words({0x21, 0x22}) + bytes({0, 0x31, 0, 0x32}) + words({0x23}) + bytes({0, 0x33, 0, 0x34}) +
                 words({0x24, 0x25, 0x26})),
      pinned("Gorsk record", gorsk,
             words({/* entries */ 0, /* Gorsk entries */ 1, 0x21, 0x22}) + bytes({0x11, 0x12, 0x13}) +
                 words({0x23, /* tail */ 0x24}) + bytes({0x14}) +
                 words({0x25, 0x26, 0x27, /* triples */ 1, 0x28, 0x29, 0x2A})),
      pinned("Kelvor record", kelvor,
             words({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, /* channel records */ 0, /* entries */ 0, /* tail */ 0x27}) +
                 bytes({0x11}) +
                 words({0x28, 0x29, 0x2A, /* word lists */ 1, 0x31, 2, 0x41, 0x42, /* pairs */ 1, 0x32, 0x33, 0x2B,
                        /* groups */ 1, 0x34, 0, 0x2C})),
      pinned("Corvo record", corvo,
             words({/* entries */ 0, /* resistances */ 2, 0x31, 0x32, 0x21, /* triples */ 1, 0x22, 0x23, 0x24, 0x25})),
  };
  for (const tPinnedRecord& record : records) {
    SCOPED_TRACE(record.name);
    // Tells a wrong layout from a mere disagreement. If reader and writer both swap the same two
    // fields, the reread bytes still match and this check alone fails.
    EXPECT_EQ(record.written, record.expected);
    EXPECT_EQ(record.reread, record.expected);
  }
}

// Two identifiers of one default look alike, so each is given its own.
TEST(WireFormat, TwoIdentifiersKeepTheirPlaces) {
  tStatus2 status;
  // The values of the two identifiers do not overlap, so exchanged identifiers give different
  // bytes. The GUID's four words come first, then the name, then the number.
  const tGeneralIdentifier first(tGUID(1, 2, 3, 4), "", 5, status);
  const tGeneralIdentifier second(tGUID(6, 7, 8, 9), "", 10, status);
  // Both constructors report through the same status, so one check before the comparisons covers
  // the two of them.
  ASSERT_EQ(status.getCode(), kSuccess);
  const tWire firstBytes = words({1, 2, 3, 4, /* name */ 0, 5});
  const tWire secondBytes = words({6, 7, 8, 9, /* name */ 0, 10});

  // Both identifiers stand side by side behind the entries and two words, and the base part closes
  // the record.
  tCalAccessoryConfigurationSettings accessory;
  accessory.identifier = first;
  accessory.secondIdentifier = second;
  EXPECT_EQ(written(accessory), words({/* entries */ 0, 0, 0}) + firstBytes + secondBytes + kBase);

  tFalunCalAITimingIdentifiers falun;
  falun.word = 0x21;
  falun.timingEngines = first;
  falun.calibrationEngine = second;
  EXPECT_EQ(recordBytes(falun), words({0x21}) + firstBytes + secondBytes);

  // Here the identifier belongs to the link, which follows the channel list, and streamOnly comes
  // directly after it.
  tLumbraRawInternalStreamSettings stream;
  stream.link.identifier = first;
  stream.link.streamOnly = 0x21;
  EXPECT_EQ(written(stream), words({0, 0, /* channels */ 0}) + firstBytes + words({0x21}) + kBase);
}

// The first two words fill the eight bytes exactly and must stay intact. What no longer fits
// changes the status to a warning, which is why recordBytes, with its demand for zero, cannot be
// used here.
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
