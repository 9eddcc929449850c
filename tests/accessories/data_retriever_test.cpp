/*
 * Feeds built and deliberately damaged EEPROM images to the parser and to the comparison that
 * rests on it. The helpers assemble images from tagged blocks, and each test then checks the
 * parsed header and entries, or the verdict together with the error code and the line that raised
 * it. The last test repeats a comparison with failing allocations.
 */
#include "accessories/eeprom/data_retriever.h"

#include <gmock/gmock.h>

#include "accessories/eeprom/image_comparison.h"
#include "frame/device_codes.h"
#include "model/accessories/image.h"
#include "tests/support/platform_fixture.h"

namespace nQelPellam100 {

namespace {

using namespace model;
using testing::ElementsAre;

using DataRetriever = tPlatformFixture;

tImage withBlocks(std::vector<tAccessoryBlock> blocks, u16 version = 1) {
  return tAccessoryContents{.formatVersion = version, .blocks = std::move(blocks)}.build();
}
tAccessoryBlock scaling(const std::vector<tImage>& entries) { return countedBlock(kScalingTag, entries); }
tAccessoryBlock mapping(const std::vector<tImage>& indices) { return countedBlock(kMappingTag, indices); }

const tImage kEmpty = scalingEntry(0, 0, 0);

// Holds two scaling blocks with a foreign block between them, so that a parser which keeps the
// first scaling block, or stops at a tag it doesn't use, gives other entries than the test
// expects.
tImage fullImage() {
  return withBlocks({scaling({kEmpty}),
                     {0x6363, {1, 2}},
                     scaling({scalingEntry(1, 9, 1, {10, 11, 12, 13}), scalingEntry(2, 0, 3, {20, 21, 22, 23}),
                              scalingEntry(7, 0, 0), scalingEntry(5, 0, -1), scalingEntry(5, 0, 2, {1, 2, 3})}),
                     mapping({{6}, {3}})});
}

TEST_F(DataRetriever, ReadsTheHeaderTheLastScalingBlockAndItsMapping) {
  tStatus2 status;
  tAccEEPROMDataRetriever data;
  data.parse(fullImage(), status);
  ASSERT_TRUE(status.isSuccess() && data.isValid());

  const tAccEEPROMHeader& header = data.getHeader();
  EXPECT_THAT((std::vector<u32>{header.valueA, header.valueB, header.valueC, header.valueD, header.valueE,
                                header.valueF, header.valueG, header.valueH}),
              ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_EQ(header.headerString1.view(), "Accessory");
  EXPECT_EQ(header.headerString2.view(), "0001");

  std::vector<std::vector<u32>> entries;
  for (const tAccScalingEntry& e : data.getEntries()) {
    entries.push_back({e.kind, e.subKind, e.mapped, e.mapIndex, e.extraWord1, e.extraWord2});
    entries.back().insert(entries.back().end(), e.coefficients.begin(), e.coefficients.end());
  }
  // An order of n takes n + 1 coefficients. The first entry has order 1 and the words 10 to 13, so
  // 10 and 11 are its coefficients and 12 and 13 land in the extra words. Order 3 takes all four
  // words, and order -1 takes none. The entry of kind 7 comes out as all zeros but keeps its
  // place, so the later entries keep their indices.
  const std::vector<std::vector<u32>> expected = {{1, 9, 1, 2, 12, 13, 10, 11},
                                                  {2, 0, 1, 255, 0, 0, 20, 21, 22, 23},
                                                  {0, 0, 0, 0, 0, 0},
                                                  {5, 0, 0, 0, 0, 0},
                                                  {5, 0, 0, 0, 0, 0, 1, 2, 3}};
  EXPECT_EQ(entries, expected);
}

TEST_F(DataRetriever, JudgesDamagedImages) {
  const auto changed = [](size_t offset, u8 value) {
    tImage image = accessoryImage();
    image[offset] = value;
    return image;
  };
  // The first byte of an image is its header's length, CRC included. With 0 more bytes the image
  // ends on the CRC and is refused; with 1 more it is valid.
  const auto headerAnd = [](size_t more) {
    tImage image = withBlocks({});
    image.resize(image[0] + more);
    return image;
  };
  tImage longString = changed(26, 0x10);
  // The header's last two bytes are the CRC over all the bytes before them. It has to be computed
  // anew here, or the image would be refused for its CRC and the string's length would never be
  // tested.
  place(longString, longString[0] - 2, littleEndian(storeCRC({&longString[0], &longString[longString[0] - 2]}), 2));
  const tAccessoryBlock opaque{0x636F, {}};

  const struct {
    const char* what;
    tImage image;
    bool valid;
    // The verdict and the code are independent: an erased image is invalid without an error, while
    // one of a newer format is valid and still reports one.
    i32 code = kSuccess;
    u32 line = 0;
  } cases[] = {
      {"no bytes", {}, false, kBadState, 523},
      {"erased", tImage(1024, 0xFF), false},
      {"header CRC", changed(6, 99), false},
      {"block CRC", changed(58, 99), false},
      {"CRC on the last byte", headerAnd(0), false, kBadState, 523},
      {"one byte behind the CRC", headerAnd(1), true},
      {"string beyond the end", longString, true, kBadState, 578},
      {"format 2", withBlocks({}, 2), true, kAccessoryFormatTooNew, 352},
      {"unknown tag", withBlocks({{0x1234, {}}}), false},
      {"unknown tag in format 0", withBlocks({{0x1234, {}}}, 0), true},
      {"99 blocks", withBlocks(std::vector(99, opaque)), true},
      {"100 blocks", withBlocks(std::vector(100, opaque)), false, kAccessoryChainTooLong, 400},
      {"linear of order 0", withBlocks({scaling({scalingEntry(1, 0, 0)})}), false},
      {"cubic with a sub-kind", withBlocks({scaling({scalingEntry(2, 1, 3, {1, 2, 3, 4})})}), false},
      {"order that steps before the start", withBlocks({scaling({scalingEntry(5, 0, -128), kEmpty})}), false, kBadState,
       508},
      {"all entries mapped", withBlocks({scaling({kEmpty}), mapping({{0}})}), false, kBadState, 829},
  };
  // A new status and a new parser for each case, so that no error or entry carries over.
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.what);
    tStatus2 status;
    tAccEEPROMDataRetriever data;
    data.parse(expected.image, status);
    EXPECT_EQ(data.isValid(), expected.valid);
    EXPECT_EQ(status.getCode(), expected.code);
    EXPECT_EQ(status.getLine(), expected.line);
  }
}

TEST_F(DataRetriever, ImagesDifferByScalingOrByTheirSecondString) {
  using enum tImageMatch;
  tStatus2 status;
  // The second string counts only up to its null character, so "7", null, "a" equals "7".
  EXPECT_EQ(compareAccessoryImages(accessoryImage(1, {"7\0a", 3}), accessoryImage(1, "7"), status), kSame);
  EXPECT_EQ(compareAccessoryImages(accessoryImage(1, "8"), accessoryImage(1, "7"), status), kSameScaling);
  EXPECT_EQ(compareAccessoryImages(accessoryImage(2), accessoryImage(1), status), kDifferent);
  EXPECT_EQ(compareAccessoryImages(accessoryImage(), {}, status), kDifferent);
  // An image without blocks has no scaling, and so matches an absent image in that respect.
  EXPECT_EQ(compareAccessoryImages(withBlocks({}), {}, status), kSameScaling);
  // Equal bytes are not enough: two images of zeros still count as different.
  EXPECT_EQ(compareAccessoryImages(tImage(1024), tImage(1024), status), kDifferent);
  EXPECT_EQ(status.getCode(), kSuccess);
}

TEST_F(DataRetriever, AFailedAllocationIsReported) {
  const tImage image = fullImage();
  failEachAllocation([&] {
    tStatus2 status;
    // Any answer but kSame must come with kMemoryFull, so that a failed allocation cannot pass for
    // a real difference between the images.
    const bool same = compareAccessoryImages(image, image, status) == tImageMatch::kSame;
    EXPECT_EQ(status.getCode(), same ? kSuccess : kMemoryFull);
    return same;
  });
}

}  // namespace

}  // namespace nQelPellam100
