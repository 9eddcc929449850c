#pragma once

#include <array>

#include "frame/portable/basic_string.h"

namespace nQelPellam100 {

/// The type code of a field's elements. Codes up to 14 exist; all but strings are moved as plain bytes.
enum class tFieldType : u32 {
  kString = 1,  // in a slot that is padded with zeros
  kI32 = 2,
  kOpaque32 = 3,  // has no typed access
  kU64 = 7,
  kTimestamp = 8,
  kU8 = 9,
  kU32 = 12,
  kU16 = 14,
};

using tStoredTimestamp = std::array<u64, 2>;

/// The type code of a value type.
template <class T>
extern const tFieldType kFieldTypeOf;
template <>
inline constexpr tFieldType kFieldTypeOf<tBasicString> = tFieldType::kString;
template <>
inline constexpr tFieldType kFieldTypeOf<i32> = tFieldType::kI32;
template <>
inline constexpr tFieldType kFieldTypeOf<u64> = tFieldType::kU64;
template <>
inline constexpr tFieldType kFieldTypeOf<tStoredTimestamp> = tFieldType::kTimestamp;
template <>
inline constexpr tFieldType kFieldTypeOf<u8> = tFieldType::kU8;
template <>
inline constexpr tFieldType kFieldTypeOf<u32> = tFieldType::kU32;
template <>
inline constexpr tFieldType kFieldTypeOf<u16> = tFieldType::kU16;

/// One field of a stored record.
struct tStorageMapField {
  const char* name;
  u32 key;
  u64 byteOffset;  // from the start of the section
  u64 count;
  u64 stride;
  tFieldType typeCode;
  u64 elementSize;
  bool wordSwap = false;
};

/// A field of a packed record, whose key is its offset and whose elements are of type T.
template <class T>
struct tTypedField : tStorageMapField {
  constexpr tTypedField(const char* fieldName, u32 offset, u64 elements = 1)
      : tStorageMapField{fieldName, offset, offset, elements, sizeof(T), kFieldTypeOf<T>, sizeof(T)} {}
};

}  // namespace nQelPellam100
