#pragma once

#include "frame/namespaces.h"

// The register-access protocol; docs/register-access.md gives each request's arguments and reply.

namespace nQelPellam100::nRegisterAccess {

inline constexpr u32 kProtocolVersion = 4;

enum tRequestCode : u32 {
  kGetProtocolVersion = 0x122BD204,
  kFlushByName,
  kWriteField,
  kReadField,
  kWriteMemory,
  kReadMemory,
  kGetRegisterMapListLength,
  kGetMemoryListLength,
  kListRegisterMaps,
  kListMemories,
  kGetMemorySize,
  kFlushRegister,
  kRefreshRegister,
  kFlushRegisterMap,
  kFlushMemory,
  kFlushStorageMap,
  kGetStorageMapListLength,
  kListStorageMaps,
  kGetElementCount,
  kSetElements,
  kGetElements,
  kGetElementSize,
  kWriteFieldAt,
  kReadFieldAt,
  kFlushRegisterAt,
  kRefreshRegisterAt,
  kGetFieldLayout,
};
static_assert(kGetFieldLayout == 0x122BD21E);

/// Whether a driver hands a control code to its server. More codes are reserved than there are requests.
constexpr bool isServerCode(u32 code) {
  constexpr u32 kReservedCodes = 100;
  return code - kGetProtocolVersion < kReservedCodes;
}

// The flags word that ends many requests.
inline constexpr u32 kSetOnly = 1 << 0;
inline constexpr u32 kGetOnly = 1 << 1;
inline constexpr u32 kForce = 1 << 2;

/// In a flush request, the name of every object.
inline constexpr char kEveryName[] = "*";
/// Between a map's name and the version that the tool was built for.
inline constexpr char kVersionMark[] = "_Ver";

}  // namespace nQelPellam100::nRegisterAccess
