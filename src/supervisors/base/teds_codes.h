#pragma once

#include "primitives/teds/teds_helper.h"
#include "supervisors/base/control_request.h"

// The control codes for the memories of TEDS sensors. Each in block begins with a u32, the channel.
namespace nQelVarnel100 {

/// In: u32 byte count, u32 size of the memory. Out: the bytes.
inline constexpr u32 kControlReadTEDSMemory = 410;
/// In: u32 byte count, u32 size of the memory, the bytes.
inline constexpr u32 kControlWriteTEDSMemory = 411;
/// Out: 8 bytes.
inline constexpr u32 kControlReadTEDSROM = 412;
/// Out: 8 bytes.
inline constexpr u32 kControlReadTEDSApplicationRegister = 413;
/// In: 8 bytes.
inline constexpr u32 kControlLockTEDSApplicationRegister = 414;
/// Out: u32, 1 when locked.
inline constexpr u32 kControlIsTEDSApplicationRegisterLocked = 415;

/// Answers whether the code is one of these. A block that is missing or short is refused before the sensor is touched.
bool handleTEDSCodes(const tControlRequest& request, tBaseTEDSHelper& helper, tStatus2& status);

}  // namespace nQelVarnel100
