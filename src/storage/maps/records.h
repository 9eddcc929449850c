#pragma once

#include "storage/maps/storage_map.h"

// The records in the flash of the 8535 and of the next-generation modules. Offsets are a storage format, and tools know
// the names. The fields called "CRC" are plain ones: the tool that writes a record computes them.

namespace nQelPellam100 {

struct tPXIe_8535CalibrationRecord {
  static constexpr tTypedField<u16> kSize{"size", 0};
  static constexpr tTypedField<tStoredTimestamp> kTimeStamp{"timeStamp", 2};
  static constexpr tTypedField<u32> kCalibrationTemperature{"calibrationTemperature", 18};
  static constexpr tTypedField<u8> kReserved{"reserved", 22};
  static constexpr tTypedField<u32> kGain{"gain", 23, 96};
  static constexpr tTypedField<i32> kOffset{"offset", 407, 96};
  static constexpr tTypedField<u32> kReserved2{"reserved_2", 791};
  static constexpr tTypedField<u32> kWriteCount{"writeCount", 795};
  static constexpr tTypedField<u32> kCRC{"CRC", 799};

  static constexpr tStorageMapField kFields[] = {
      kSize, kTimeStamp, kCalibrationTemperature, kReserved, kGain, kOffset, kReserved2, kWriteCount, kCRC};
  static constexpr tOrigin kUnknownKey{"tpxie_8535calibrationstoragemap", 387};
};

struct tPXIe_8535ProductSpecificRecord {
  static constexpr tTypedField<u32> kCcaRevision{"ccaRevision", 0};

  static constexpr tStorageMapField kFields[] = {kCcaRevision};
  static constexpr tOrigin kUnknownKey{"tpxie_8535productspecificstoragemap", 101};
};

struct tPXIe_8535CustomInfoRecord {
  static constexpr tTypedField<u16> kDataSize{"DataSize", 0};
  static constexpr tTypedField<u8> kData{"Data", 2};
  static constexpr tTypedField<u32> kWriteCount{"WriteCount", 3};
  static constexpr tTypedField<u16> kCRC{"CRC", 7};

  static constexpr tStorageMapField kFields[] = {kDataSize, kData, kWriteCount, kCRC};
  static constexpr tOrigin kUnknownKey{"tpxie_8535custominfostoragemap", 215};
};

struct tPXIe_8535UserInfoRecord {
  static constexpr tTypedField<u16> kDataSize{"DataSize", 0};
  static constexpr tTypedField<u32> kUserInfoStructure{"UserInfoStructure", 2};
  static constexpr tTypedField<u8> kData{"Data", 6};
  static constexpr tTypedField<u32> kWriteCount{"WriteCount", 7};
  static constexpr tTypedField<u16> kCRC{"CRC", 11};

  static constexpr tStorageMapField kFields[] = {kDataSize, kUserInfoStructure, kData, kWriteCount, kCRC};
  static constexpr tOrigin kUnknownKey{"tpxie_8535userinfostoragemap", 253};
};

struct tPXIe_8676CalibrationRecord {
  static constexpr tTypedField<u16> kSize{"size", 0};
  static constexpr tTypedField<u64> kTimestamp{"timestamp", 2};
  static constexpr tStorageMapField kCalibrationTemperature{.name = "calibrationTemperature",
                                                            .key = 10,
                                                            .byteOffset = 10,
                                                            .count = 1,
                                                            .stride = 4,
                                                            .typeCode = tFieldType::kOpaque32,
                                                            .elementSize = 4};
  static constexpr tTypedField<u8> kReserved{"reserved", 14, 538};
  static constexpr tTypedField<u32> kWriteCount{"writeCount", 552};
  static constexpr tTypedField<u32> kCRC{"CRC", 556};

  static constexpr tStorageMapField kFields[] = {kSize,     kTimestamp,  kCalibrationTemperature,
                                                 kReserved, kWriteCount, kCRC};
  static constexpr tOrigin kUnknownKey{"tpxie_8676calibrationstoragemap", 0};
};

using tPXIe_8535CalibrationStorageMap = tRecordStorageMap<tPXIe_8535CalibrationRecord>;
using tPXIe_8535ProductSpecificStorageMap = tRecordStorageMap<tPXIe_8535ProductSpecificRecord>;
using tPXIe_8535CustomInfoStorageMap = tRecordStorageMap<tPXIe_8535CustomInfoRecord>;
using tPXIe_8535UserInfoStorageMap = tRecordStorageMap<tPXIe_8535UserInfoRecord>;
using tPXIe_8676CalibrationStorageMap = tRecordStorageMap<tPXIe_8676CalibrationRecord>;

}  // namespace nQelPellam100
