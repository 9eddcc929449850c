#pragma once

#include <bit>
#include <span>

#include "registers/field_id_reg_map.h"
#include "registers/map_table.h"

// The constant tables that regmapgen makes of a by-identifier description; docs/id-maps.md explains each entry.

namespace nQelPellam100 {

/// What identifiers are made of: register offsets, or a key for each row and an element index.
enum class tIdFamily : u8 { kOffset, kKeyed };

enum class tRecordStorage : u8 {
  kShadowed,
  kStrobe,  // shadowed, with requested self-clearing bits kept apart until the flush
  kDirect,
};

/// The line that each operation records with one kind of error.
struct tOperationLines {
  u16 get = 0;
  u16 set = 0;
  u16 read = 0;
  u16 write = 0;
  u16 flush = 0;
  u16 refresh = 0;
  u16 layout = 0;
};

struct tRowLines {
  /// How far the element lines of a row's fields lie apart, starting from those of the whole register.
  static constexpr u32 kFieldStep = 7;

  u16 read = 0;  // outside the window
  u16 write = 0;
  u16 layout = 0;  // arrays too small
  u16 readLayout = 0;
  tOperationLines element{};  // index beyond the count
};

struct tRecordField {
  constexpr tFieldKind kind() const {
    // Not std::popcount, which calls the compiler's runtime library.
    const int width = static_cast<int>(std::bit_width(bits.mask)) - std::countr_zero(bits.mask);
    return width == 1 ? kFlagField : width <= 8 ? kByteField : width <= 16 ? kHalfWordField : kWordField;
  }

  tBits bits;
  bool isBoolean = false;    // by identifier, any value but 0 sets it
  bool isWriteOnly = false;  // although its register can be read
};

/// One view of a register, or one array of them.
struct tRecordRow {
  constexpr bool isWritable() const { return access != tAccess::kRead; }
  constexpr bool isReadable() const { return access != tAccess::kWrite; }
  constexpr bool isShadowed() const { return storage != tRecordStorage::kDirect; }
  constexpr tBits allBits() const { return {width - 1u, 0}; }

  std::span<const tRegisterPlace> places;  // by element
  std::span<const tRecordField> fields;    // by ascending position
  u32 key;
  u32 resetValue;
  u32 selfClearing;
  u8 width;
  tAccess access;
  tRecordStorage storage;
  bool isArray;
  tRowLines lines;
};

/// What all instances of a map class share.
struct tBlockTable {
  const char* name;
  const char* version;
  const char* source;  // file word of its errors
  tIdFamily family;
  tOperationLines unknownLines;
  std::span<const tRecordRow> rows;
};

}  // namespace nQelPellam100
