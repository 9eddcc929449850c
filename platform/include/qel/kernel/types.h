#pragma once

#include <qel/types.h>

/// The kernel's status: negative is a failure.
using tNtStatus = i32;

inline constexpr tNtStatus kNtSuccess = 0;
inline constexpr tNtStatus kNtBufferOverflow = static_cast<tNtStatus>(0x80000005);
inline constexpr tNtStatus kNtUnsuccessful = static_cast<tNtStatus>(0xC0000001);
inline constexpr tNtStatus kNtAccessDenied = static_cast<tNtStatus>(0xC0000022);
inline constexpr tNtStatus kNtObjectNameNotFound = static_cast<tNtStatus>(0xC0000034);
inline constexpr tNtStatus kNtInsufficientResources = static_cast<tNtStatus>(0xC000009A);
inline constexpr tNtStatus kNtDriverInternalError = static_cast<tNtStatus>(0xC0000183);
inline constexpr tNtStatus kNtDriverUnableToLoad = static_cast<tNtStatus>(0xC000026C);

/// Counted wide text. Both sizes are in bytes, and there need not be a terminator.
struct tUnicodeString {
  u16 length;
  u16 capacity;
  char16_t* buffer;
};

/// Copies as much as fits; a null source empties the target.
extern "C" void RtlCopyUnicodeString(tUnicodeString* target, const tUnicodeString* source);
