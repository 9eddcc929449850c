#pragma once

#include <qel/kernel/types.h>

using tKeyHandle = struct tOpenKey*;

inline constexpr u32 kKeyRead = 0x20019;
inline constexpr u32 kObjectCaseInsensitive = 0x40;
inline constexpr u32 kObjectKernelHandle = 0x200;

enum tRegistryType : u32 { kRegSz = 1, kRegBinary = 3, kRegDword = 4, kRegQword = 11 };
enum tKeyValueForm : u32 { kKeyValuePartialInformation = 2 };

struct tObjectAttributes {
  tKeyHandle rootDirectory;
  const tUnicodeString* name;
  u32 attributes;
};

/// The value's bytes follow this header.
struct tKeyValuePartialInformation {
  u32 titleIndex;
  u32 type;
  u32 dataLength;
};
static_assert(sizeof(tKeyValuePartialInformation) == 12);

extern "C" {
tNtStatus ZwOpenKey(tKeyHandle* key, u32 access, const tObjectAttributes* attributes);
tNtStatus ZwQueryValueKey(tKeyHandle key, const tUnicodeString* name, tKeyValueForm form, void* buffer, u32 size,
                          u32* neededSize);
tNtStatus ZwClose(tKeyHandle key);
}
