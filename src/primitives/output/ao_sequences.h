#pragma once

#include <span>

#include "frame/status.h"

// The fixed register sequences of the analog-output engine around its timer. They take no lock, cut values to their
// fields, and do nothing under an error.
namespace nQelPellam100 {

class tAO;

/// Changes only the caches.
void resetAOEngineRegisterCache(tAO& engine, tStatus2& status);

// The three signal selects.
void programAOReg048Byte1(tAO& engine, u32 select, u32 flag, bool enable, tStatus2& status);
void programAOReg048Byte2(tAO& engine, u32 select, u32 flagA, u32 flagB, tStatus2& status);
void programAOReg048Byte3(tAO& engine, u32 select, u32 flag, tStatus2& status);

/// Replaces the sequence of channels to which the FIFO's words go.
void writeAOListEntries(tAO& engine, std::span<const u32> entries, tStatus2& status);

/// Sends a code straight to a DAC; kBadSelector for a channel that has no data register.
void writeAOData(tAO& engine, u32 channel, i16 code, tStatus2& status);

}  // namespace nQelPellam100
