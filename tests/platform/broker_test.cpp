/*
 * Checks casts between the bases of one object, the byte form shared by writer and reader, and a
 * string that owns its text. Errors come back in a status word passed by the caller, or, for the
 * string, in a flag it keeps. The fixture starts that word at 0, so a single check at the end of a
 * round trip covers all the steps before it.
 */
#include <gmock/gmock.h>
#include <qel/broker/class.h>
#include <qel/broker/guid.h>
#include <qel/broker/reader.h>

#include "platform/hosted/broker/byte_writer.h"
#include "tests/support/diamond_classes.h"
#include "tests/support/platform_fixture.h"

namespace nQelLisk100 {
namespace {

using testing::ElementsAre;

using namespace diamond;

class Broker : public tPlatformFixture {
 protected:
  i32 word = 0;
};

TEST_F(Broker, CastFindsBasesSiblingsAndTheWholeObject) {
  tDerived object;
  // Starting from one base, the cast has to go through the whole object to reach a sibling. A type
  // that is not among its bases gives null.
  iLeft* left = &object;
  EXPECT_EQ(objectCast<iRight>(left), static_cast<iRight*>(&object));
  EXPECT_EQ(objectCast<iShared>(left), static_cast<iShared*>(&object));
  EXPECT_EQ(objectCast<tObject>(left), static_cast<tObject*>(&object));
  EXPECT_EQ(objectCast<tBoth<1>>(left), static_cast<tBoth<1>*>(&object));
  EXPECT_EQ(objectCast<tDerived>(left), &object);
  EXPECT_EQ(objectCast<tBoth<2>>(left), nullptr);
  EXPECT_EQ(*classIDOf<tDerived>(), classIDOf<tDerived>());
}

TEST_F(Broker, WireFormIsBigEndianAndReadsBack) {
  hosted::tByteWriter writer;
  writer.writeString("ab", word);
  // The four-byte prefix counts characters, not bytes: one wide character gives the count 1 and
  // then the two bytes 1, 2.
  writer.writeWideString(u"\u0102", word);
  writer.writeI16(-2, word);
  writer.writeU64(0x0102030405060708, word);
  EXPECT_THAT(writer.bytes(), ElementsAre(0, 0, 0, 2, 'a', 'b', 0, 0, 0, 1, 1, 2, 0xFF, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8));

  tObjectReader reader(writer.bytes());
  EXPECT_EQ(reader.readString(word).view(), "ab");
  EXPECT_TRUE(reader.readWideString(word) == u"\u0102");
  EXPECT_EQ(reader.readI16(word), -2);
  EXPECT_EQ(reader.readU64(word), 0x0102030405060708U);
  EXPECT_EQ(word, 0);
}

TEST_F(Broker, ReaderRefusesALengthBeyondItsInputAndThenAnswersZero) {
  // The count 0x80000000 doubled into bytes wraps to 0 in 32 bits, so the limit has to hold before
  // any such product. After the refusal even the bytes left over read as 0.
  const u8 bytes[] = {0x80, 0, 0, 0, 1, 2};
  tObjectReader reader(bytes);
  EXPECT_TRUE(reader.readWideString(word).empty());
  EXPECT_EQ(word, -50150);
  EXPECT_EQ(reader.readU8(word), 0);
}

TEST_F(Broker, StringGrowsAndShrinksEvenFromItsOwnText) {
  tString text("abc");
  text.append(text);
  EXPECT_STREQ(text.c_str(), "abcabc");
  // The view points into the buffer that is being replaced, so the text must survive its own move:
  // "abcabc" from index 4 is "bc".
  text = text.view().substr(4);
  EXPECT_STREQ(text.c_str(), "bc");
  text = "a much longer text";
  EXPECT_STREQ(text.c_str(), "a much longer text");
}

TEST_F(Broker, FailedGrowthKeepsTheTextAndFlagsOnlyThatString) {
  tString text("abc");
  hosted::failAllocation(1);
  text.append("def");
  EXPECT_STREQ(text.c_str(), "abc");
  EXPECT_FALSE(tString(text).hasFailed());
  // A later assignment that succeeds does not clear the flag, and a move carries it along, whereas
  // a copy starts without it.
  text = "x";
  EXPECT_TRUE(text.hasFailed());
  EXPECT_TRUE(tString(std::move(text)).hasFailed());
}

}  // namespace
}  // namespace nQelLisk100
