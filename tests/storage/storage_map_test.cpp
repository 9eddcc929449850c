/*
 * Checks the map that reads and writes a record's typed fields by key, index and count. An
 * invented record with one field of each awkward kind is laid over a cached flash window at
 * 0x1000, whose bytes start as 0x11, so untouched bytes are easy to spot. Field writes stay in the
 * cache until a commit, which also works out the CRC if the map has one. The last test leaves the
 * window aside and walks the field tables of real records.
 */
#include <numeric>

#include "frame/device_codes.h"
#include "storage/maps/records.h"
#include "tests/storage/cached_flash.h"

namespace nQelPellam100 {
namespace {

using testing::ElementsAre;

/// Has what no real record has.
struct tExampleRecord {
  static constexpr tTypedField<u16> kWords{"words", 0, 2};
  static constexpr tTypedField<u32> kCRC{"CRC", 4};
  // The fields fill 40 bytes without a gap, which is the size given to the maps below: words at 0
  // to 3, CRC at 4 to 7, two four-byte names from 8, the stamp from 16 and the long from 32.
  static constexpr tStorageMapField kFields[] = {
      kWords,
      kCRC,
      {"names", 8, 8, 2, 4, tFieldType::kString, 4},
      {"stamp", 16, 16, 1, 16, tFieldType::kTimestamp, 16, true},
      {"long", 32, 32, 1, 8, tFieldType::kU64, 8, true},
  };
  static constexpr tOrigin kUnknownKey{"example", 1};
};
using tExampleMap = tRecordStorageMap<tExampleRecord>;

// A plain sum, so the expected CRC can be worked out by hand.
struct tSum : iStorageMapChecksum {
  u32 compute(std::span<const u8> data, tStatus&) override { return std::accumulate(data.begin(), data.end(), 0u); }
};

/// Two bytes of sum, and ones above them: what a two-byte CRC field reads as when it is widened.
struct tShortSum : iStorageMapChecksum {
  u32 compute(std::span<const u8> data, tStatus&) override {
    return 0xFFFF0000 | (std::accumulate(data.begin(), data.end(), 0u) & 0xFFFF);
  }
};

class StorageMap : public tCachedFlashFixture {
 protected:
  tExampleMap map{window, {.baseAddress = 0x1000, .size = 40}};
};

TEST_F(StorageMap, RefusesInOrderAndChangesNothing) {
  const u32 value = 0;
  struct tCase {
    u32 key;
    u64 index, count;
    const void* source;
    u64 size;
    i32 code;
  };
  // Each refused case but the last also carries a later fault, which fixes the order of the
  // checks: key, null source, range, element size. Index 2 of two elements is out of range even
  // for a count of 0, and index 1 with the largest count must not pass because their sum overflows
  // to 0. A count of 0 at a valid index succeeds and writes nothing.
  for (const tCase& c : {tCase{1, 9, 1, nullptr, 4, kFieldNotFound},
                         {0, 9, 1, nullptr, 4, kNullArgument},
                         {0, 2, 0, &value, 4, kElementOutOfRange},
                         {0, 1, ~u64{0}, &value, 4, kElementOutOfRange},
                         {0, 0, 1, &value, 4, kElementSizeMismatch},
                         {0, 1, 0, &value, 2, kSuccess}}) {
    map.writeFieldBytes(c.key, c.index, c.count, c.source, c.size, status);
    EXPECT_EQ(takeCode(), c.code);
  }
  map.setValues(0, 0, 1, &value, status);
  EXPECT_EQ(takeCode(), kFieldTypeMismatch);
  EXPECT_FALSE(map.verifyCRC(status));
  EXPECT_EQ(takeCode(), kMapHasNoCRC);
  EXPECT_THAT(read(0x1000, 4), testing::Each(0x11));
}

TEST_F(StorageMap, QueriesAnswerNothingUnderAnEarlierError) {
  EXPECT_EQ(map.getFieldCount(0, status), 2u);
  EXPECT_EQ(map.getFieldElementSize(0, status), 2u);
  status.set(kHardwareTimeout, tOrigin::here());
  EXPECT_EQ(map.getFieldCount(0, status), 0u);
  EXPECT_EQ(map.getFieldElementSize(0, status), 0u);
  EXPECT_EQ(map.getFieldDescriptor(0, status), nullptr);
  // The earlier error is still there; the queries neither replace it nor add their own.
  EXPECT_EQ(takeCode(), kHardwareTimeout);
}

TEST_F(StorageMap, ConvertsByteAndWordOrderBothWays) {
  tExampleMap reversed(window, {.baseAddress = 0x1000, .size = 40, .byteOrder = tStorageMapSection::kBigEndian});
  map.set(map.kWords, 0x1234, status);
  reversed.set(map.kWords, 0x1234, status, 1);
  // The first element is little-endian, 0x34 0x12; the second, written through the other map, is
  // big-endian.
  EXPECT_THAT(read(0x1000, 4), ElementsAre(0x34, 0x12, 0x12, 0x34));
  EXPECT_EQ(reversed.get(map.kWords, status, 1), 0x1234);

  const tStoredTimestamp stamp{0x2'00000001, 0x4'00000003};
  map.setValues(16, 0, 1, &stamp, status);
  map.setValues(32, 0, 1, stamp.data(), status);
  std::array<u32, 6> words;
  window.read(0x1010, sizeof words, words.data(), status);
  // The stamp's four words are stored last to first, 4 3 2 1, while the 64-bit value keeps its low
  // word in front, 1 2.
  EXPECT_THAT(words, ElementsAre(4, 3, 2, 1, 1, 2));
  tStoredTimestamp back;
  map.getValues(16, 0, 1, &back, status);
  EXPECT_EQ(back, stamp);
}

TEST_F(StorageMap, StringsArePaddedAndMustLeaveRoomForTheirEnd) {
  tBasicString names[] = {{"ab", status}, {"full", status}};
  map.setValues(8, 0, 2, names, status);
  // "full" has four characters and fills its element, leaving no room for the zero. "ab" comes
  // first and is written before the refusal, so a failed call can leave earlier elements changed.
  EXPECT_EQ(takeCode(), kElementOutOfRange);
  EXPECT_THAT(read(0x1008, 5), ElementsAre('a', 'b', 0, 0, 0x11));

  names[0].clear();
  map.getValues(8, 0, 2, names, status);
  EXPECT_EQ(names[0].view(), "ab");
  // The second element was never written and holds no string end; it reads as empty and replaces
  // the "full" that was in the variable.
  EXPECT_EQ(names[1].view(), "");
}

TEST_F(StorageMap, CommitAloneWritesTheCRC) {
  tSum sum;
  tExampleMap guarded(window, {.baseAddress = 0x1000, .size = 40, .checksum = &sum, .crcField = &map.kCRC});
  guarded.set(map.kCRC, 1, status);
  EXPECT_EQ(takeCode(), kCRCFieldReadOnly);
  // That refusal comes after the element size's, and before the type's.
  const u16 half = 0;
  guarded.writeFieldBytes(map.kCRC.key, 0, 1, &half, 2, status);
  EXPECT_EQ(takeCode(), kElementSizeMismatch);
  guarded.setValues(map.kCRC.key, 0, 1, &half, status);
  EXPECT_EQ(takeCode(), kCRCFieldReadOnly);

  guarded.commit(false, status);
  // The CRC's own four bytes are left out of the sum: 36 bytes of 0x11 make 612.
  EXPECT_EQ(guarded.get(map.kCRC, status), 36u * 0x11);
  guarded.set(map.kWords, 0, status);
  EXPECT_FALSE(guarded.verifyCRC(status));
  // Drops the uncommitted change to the words, so the data matches the committed CRC again.
  guarded.refresh(status);
  EXPECT_TRUE(guarded.verifyCRC(status));

  // The bytes that a narrower field lacks are compared as ones.
  tShortSum shortSum;
  tExampleMap narrow(window, {.baseAddress = 0x1000, .size = 40, .checksum = &shortSum, .crcField = &map.kWords});
  narrow.commit(false, status);
  // The sum leaves out all four bytes of the words field. The 32 bytes of 0x11 behind the CRC give
  // 544, and the CRC committed above, 0x64 0x02 0 0, gives 102: together 646, or 0x0286.
  EXPECT_THAT(read(0x1000, 2), ElementsAre(0x86, 0x02));
  EXPECT_TRUE(narrow.verifyCRC(status));
  EXPECT_EQ(takeCode(), kSuccess);
}

template <class tRecord>
u64 packedLength() {
  u64 end = 0;
  for (const tStorageMapField& field : tRecord::kFields) {
    // The fields must be listed by rising offset, each starting where the one before it ends. For
    // the example record the running end would be 4, 8, 16, 32 and 40.
    EXPECT_EQ(field.byteOffset, end) << field.name;
    end += field.count * field.stride;
  }
  return end;
}

TEST_F(StorageMap, RecordsArePackedToTheirLengths) {
  EXPECT_EQ(packedLength<tPXIe_8535CalibrationRecord>(), 803u);
  EXPECT_EQ(packedLength<tPXIe_8535ProductSpecificRecord>(), 4u);
  EXPECT_EQ(packedLength<tPXIe_8535CustomInfoRecord>(), 9u);
  EXPECT_EQ(packedLength<tPXIe_8535UserInfoRecord>(), 13u);
  EXPECT_EQ(packedLength<tPXIe_8676CalibrationRecord>(), 560u);
}

}  // namespace
}  // namespace nQelPellam100
