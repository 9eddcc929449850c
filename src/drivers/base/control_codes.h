#pragma once

#include <qel/types.h>

#include "frame/namespaces.h"

/// The control codes that every driver serves.
namespace nQelVarnel100::nDriverControl {

inline constexpr u32 kSoftReset = 1;
inline constexpr u32 kClose = 2;
inline constexpr u32 kOpen = 3;
inline constexpr u32 kOpenWithValue = 8;
inline constexpr u32 kGetDeviceID = 11;
inline constexpr u32 kSelfTest = 16;
inline constexpr u32 kIsSimulated = 19;
inline constexpr u32 kReadAccessoryEEPROM = 41;
inline constexpr u32 kWriteAccessoryEEPROM = 42;
inline constexpr u32 kReadAccessoryRegisters = 43;
inline constexpr u32 kWriteAccessoryRegisters = 44;
inline constexpr u32 kReadAccessoryCache = 45;
inline constexpr u32 kWriteAccessoryCache = 46;
inline constexpr u32 kInvalidateAccessoryCache = 47;
inline constexpr u32 kCommitAccessoryCache = 48;
inline constexpr u32 kGetAccessoryLines = 49;
inline constexpr u32 kResetWithReboot = 60;
inline constexpr u32 kGetFPGAVersions = 61;
inline constexpr u32 kGetLocation = 62;
inline constexpr u32 kGetLoadFailure = 63;
inline constexpr u32 kQueryStorageSection = 64;
inline constexpr u32 kReadStorage = 65;
inline constexpr u32 kWriteStorage = 66;
inline constexpr u32 kMarkFailed = 67;
inline constexpr u32 kPublishAccessory = 70;
inline constexpr u32 kWithdrawAccessory = 71;
inline constexpr u32 kEraseStorage = 75;
inline constexpr u32 kSetLoadFailure = 81;
inline constexpr u32 kSkipVersionCheck = 83;

/// Notices of the framework's that need no answer here.
inline constexpr u32 kIgnored[] = {5, 6, 12, 13};

}  // namespace nQelVarnel100::nDriverControl
