#pragma once

#include <span>

#include "frame/status.h"
#include "registers/bits.h"

// The constant tables that regmapgen makes of a description; docs/register-maps.md explains each entry.

namespace nQelPellam100 {

enum class tAccess : u8 { kWrite, kRead, kReadWrite };

enum class tStorage : u8 {
  kCached,   // a cache and, if writable, a dirty flag
  kDirect,   // no cache
  kThrough,  // a cache without a dirty flag: every write reaches the bus
};

enum class tResetRule : u8 {
  kNone,
  kZero,      // cache 0, not marked
  kKeep,      // marked dirty
  kLoad,      // loaded with the reset value and marked dirty
  kHardware,  // refreshed and marked dirty
};

enum class tMapFamily : u8 { kController, kModule };

/// Reading an unknown field number answers all ones: of the register's width, or of a 32-bit word.
enum class tUnknownFieldAnswer : u8 { kWidth, kWord };

/// The offset of a placeholder, which never reaches the bus.
inline constexpr u32 kNoOffset = 0xFFFFFFFF;

struct tRegisterPlace {
  u32 offset;
  u32 index;
};

/// One register, or one array of them.
struct tRegisterRow {
  constexpr bool isWritable() const { return access != tAccess::kRead; }
  constexpr bool isReadable() const { return access != tAccess::kWrite; }
  constexpr tBits allBits() const { return {width - 1u, 0}; }

  std::span<const tRegisterPlace> places;  // by element
  std::span<const tBits> fields;           // by field number
  u64 resetValue;
  u64 selfClearing;
  u8 width;
  tAccess access;
  tStorage storage;
  tResetRule reset;
  u8 lock;  // number of the lock record; 0 for none
};

/// What all instances of a map class share.
struct tMapTable {
  /// The field identifier for a register-access identifier, whatever the status holds. An unknown one gives
  /// kBadSelector and kInvalidFieldId.
  u32 translateFieldId(u32 id, tStatus2& status) const;

  const char* name;
  const char* version;         // empty unless the map is published
  const char* registerSource;  // file word of the errors of register operations
  const char* mapSource;       // and of map operations and layout lookups
  tMapFamily family;
  tUnknownFieldAnswer unknownField;
  std::span<const tRegisterRow> rows;
};

}  // namespace nQelPellam100
