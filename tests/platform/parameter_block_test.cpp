/*
 * Checks a fixed-size block that packs values one after another and reads them back from the
 * start, with no rewind between. Writing and reading therefore keep separate positions. A value
 * that does not fit changes no bytes and sets 88800 in the caller's status word.
 */
#include <gmock/gmock.h>
#include <qel/broker/guid.h>
#include <qel/resources/parameter_block.h>

#include <array>
#include <utility>

namespace nQelRokkel100 {
namespace {

using testing::ElementsAre;

TEST(ParameterBlock, PacksLittleEndianAndReadsBackWhatWasWritten) {
  tStatus2 status;
  // The size is exact: 1 for the byte, 4 for the integer, 4 for the string's length, 1 for its
  // letter and 1 for the closing zero.
  tFixedSizeControlParameterBlock block(11, status);
  block.writeU8(1, status.word());
  block.writeI32(-2, status.word());
  block.writeString("a", status.word());
  EXPECT_THAT(std::vector(block.getBuffer(status), block.getBuffer(status) + block.getBufferSize(status)),
              ElementsAre(1, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'a', 0));
  EXPECT_EQ(block.readU8(status.word()), 1);
  EXPECT_EQ(block.readI32(status.word()), -2);
  EXPECT_EQ(block.readString(status.word()).view(), "a");
  EXPECT_TRUE(status.isSuccess());
}

TEST(ParameterBlock, NothingPassesTheEndNorSlipsInBehindAValueThatDid) {
  std::array<u8, 4> bytes = {9, 9, 9, 9};
  tFixedSizeControlParameterBlock block(bytes.data(), 3);
  i32 written = 0;
  block.writeU32(0, written);
  // This byte would fit in the three on its own, but is refused because the value before it did
  // not.
  block.writeU8(0, written);
  EXPECT_EQ(written, 88800);
  EXPECT_THAT(bytes, ElementsAre(9, 9, 9, 9));

  i32 read = 0;
  EXPECT_EQ(block.readU32(read), 0U);
  EXPECT_EQ(block.readU8(read), 0);
  EXPECT_EQ(read, 88800);
}

TEST(ParameterBlock, CarriesObjectsAndNeverWritesToConstantBytes) {
  std::array<u8, 16> bytes{};
  i32 word = 0;
  tFixedSizeControlParameterBlock out(bytes.data(), 16);
  tGUID(1, 2, 3, 4).writeExternal(out, word);
  ASSERT_EQ(word, 0);

  tFixedSizeControlParameterBlock in(std::as_const(bytes).data(), 16);
  in.writeU8(7, word);
  EXPECT_EQ(word, 88800);
  tGUID guid;
  // The word still holds 88800 from the refused write, and the read works all the same.
  guid.readExternal(in, word);
  EXPECT_THAT(guid.getWords(), ElementsAre(1, 2, 3, 4));
}

}  // namespace
}  // namespace nQelRokkel100
