#pragma once

#include "storage/eeprom.h"
#include "supervisors/base/control_request.h"

namespace nQelVarnel100 {

inline constexpr char kEEPROMCommandSource[] = "tBaseEEPROMSupervisor";

/// The control codes of the EEPROM supervisor, each named after the `tEEPROM` operation behind it. A transfer's in
/// block holds where (an address, a field identifier or a channel-field selector), a u32 length and, for a write, the
/// data; a read fills the out block.
namespace nEEPROMCommands {
inline constexpr u32 kSelectSection = 255;       // in: section
inline constexpr u32 kGetSelectedSection = 256;  // out: section
inline constexpr u32 kLocateSection = 257;       // in: section; out: size, address
inline constexpr u32 kLocateArea = 258;          // in: area; out: size, address
inline constexpr u32 kGetReservedWord = 259;     // out: word
inline constexpr u32 kReadLayoutBlock = 260;     // in: length; out: bytes
inline constexpr u32 kSetReadMode = 261;
inline constexpr u32 kSetWriteMode = 262;
inline constexpr u32 kSetIdleMode = 263;
inline constexpr u32 kWriteBytes = 264;
inline constexpr u32 kWriteValue = 265;
inline constexpr u32 kReadBytes = 266;
inline constexpr u32 kReadValue = 267;
inline constexpr u32 kReadValues = 268;  // in: address, element size, count; out: bytes
inline constexpr u32 kCommit = 269;
inline constexpr u32 kRefresh = 270;
inline constexpr u32 kCopySection = 271;
inline constexpr u32 kWriteChannelCalibrationFieldBytes = 273;
inline constexpr u32 kWriteChannelCalibrationField = 274;
inline constexpr u32 kReadChannelCalibrationFieldBytes = 275;
inline constexpr u32 kReadChannelCalibrationField = 276;
inline constexpr u32 kWriteFieldBytesById = 277;
inline constexpr u32 kWriteFieldById = 278;
inline constexpr u32 kReadFieldBytesById = 279;
inline constexpr u32 kReadFieldById = 280;
inline constexpr u32 kEraseAndWriteWordFieldById = 281;
inline constexpr u32 kWriteWordFieldById = 282;
inline constexpr u32 kReadWordFieldBytesById = 283;
inline constexpr u32 kReadWordFieldById = 284;
inline constexpr u32 kLoad = 285;
inline constexpr u32 kReadReservedWord = 286;  // out: word
inline constexpr u32 kEraseRange = 288;        // in: address, length
inline constexpr u32 kReload = 289;
}  // namespace nEEPROMCommands

/// False for a code that is no command. A missing or short block is refused before the EEPROM is touched.
bool runEEPROMCommand(tEEPROM& eeprom, const tControlRequest& request, tStatus2& status);

}  // namespace nQelVarnel100
