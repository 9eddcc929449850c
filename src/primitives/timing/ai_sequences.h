#pragma once

#include "bus/engine_records.h"
#include "frame/status.h"

// The fixed register sequences of the analog-input engine. Each ends with a posting read.
namespace nQelPellam100 {

/// Zeroes the cached registers, also those whose reset value is not 0. Nothing is written.
void resetAIRegisterCache(tAIEngineRecord& engine, tStatus2& status);

// Each sets one byte of a terminal-select register, named by offset and byte. Values are cut to their fields.
void programAITerminalSelect2C0(tAIEngineRecord& engine, u32 terminal, u32 mode, u32 flag, tStatus2& status);
void programAITerminalSelect2C1(tAIEngineRecord& engine, u32 terminal, u32 mode, u32 flag, tStatus2& status);
void programAITerminalSelect2C2(tAIEngineRecord& engine, u32 terminal, u32 mode, tStatus2& status);
void programAITerminalSelect2C3(tAIEngineRecord& engine, u32 terminal, u32 mode, tStatus2& status);
void programAITerminalSelect302(tAIEngineRecord& engine, u32 terminal, u32 mode, u32 flag, tStatus2& status);

}  // namespace nQelPellam100
