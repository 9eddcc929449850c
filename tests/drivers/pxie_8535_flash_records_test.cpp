/*
 * Compares the field tables of four flash record types with literal rows. One template helper
 * walks a record's kFields and the expected rows side by side, so the order of the rows counts as
 * well as their contents. The test calls it once for each record type.
 */
#include <gmock/gmock.h>

#include "storage/maps/records.h"

// The records that the 8535 keeps in its flash, field by field as tools see them: name, offset, count, element size,
// type code and stride. The offset is also the field's key.
namespace nQelPellam100 {
namespace {

struct tField {
  const char* name;
  u64 offset, count, elementSize;
  u32 typeCode;
  u64 stride;
};

template <class tRecord>
void expectFields(std::initializer_list<tField> expected) {
  // A differing count ends the helper here, before the walk could run past the table. Only the
  // helper returns, so the remaining records are still compared.
  ASSERT_EQ(std::size(tRecord::kFields), expected.size());
  const tStorageMapField* field = std::begin(tRecord::kFields);
  for (const tField& row : expected) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(field->name, row.name);
    EXPECT_EQ(field->key, row.offset);
    EXPECT_EQ(field->byteOffset, row.offset);
    EXPECT_EQ(field->count, row.count);
    EXPECT_EQ(field->elementSize, row.elementSize);
    EXPECT_EQ(static_cast<u32>(field->typeCode), row.typeCode);
    EXPECT_EQ(field->stride, row.stride);
    // The pointer moves in step with the expected rows, so one missing or swapped field shows up
    // in the rows after it too.
    ++field;
  }
}

TEST(Pxie8535FlashRecords, EachFieldHasItsPlaceSizeAndTypeCode) {
  // The fields are packed without padding, which is why gain starts at the odd offset 23. Its 96
  // elements of 4 bytes take 384, so offset begins at 407 and reserved_2 at 791. Equal sizes do
  // not imply equal types: gain has code 12 and offset has code 2.
  expectFields<tPXIe_8535CalibrationRecord>({{"size", 0, 1, 2, 14, 2},
                                             {"timeStamp", 2, 1, 16, 8, 16},
                                             {"calibrationTemperature", 18, 1, 4, 12, 4},
                                             {"reserved", 22, 1, 1, 9, 1},
                                             {"gain", 23, 96, 4, 12, 4},
                                             {"offset", 407, 96, 4, 2, 4},
                                             {"reserved_2", 791, 1, 4, 12, 4},
                                             {"writeCount", 795, 1, 4, 12, 4},
                                             {"CRC", 799, 1, 4, 12, 4}});
  // The CRC here is 2 bytes with code 14, unlike the 4-byte one of the calibration record.
  expectFields<tPXIe_8535UserInfoRecord>({{"DataSize", 0, 1, 2, 14, 2},
                                          {"UserInfoStructure", 2, 1, 4, 12, 4},
                                          {"Data", 6, 1, 1, 9, 1},
                                          {"WriteCount", 7, 1, 4, 12, 4},
                                          {"CRC", 11, 1, 2, 14, 2}});
  expectFields<tPXIe_8535CustomInfoRecord>(
      {{"DataSize", 0, 1, 2, 14, 2}, {"Data", 2, 1, 1, 9, 1}, {"WriteCount", 3, 1, 4, 12, 4}, {"CRC", 7, 1, 2, 14, 2}});
  expectFields<tPXIe_8535ProductSpecificRecord>({{"ccaRevision", 0, 1, 4, 12, 4}});
}

}  // namespace
}  // namespace nQelPellam100
