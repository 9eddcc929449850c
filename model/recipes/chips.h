#pragma once

#include "model/core/board.h"

// The chips that the families' recipes are made of.
namespace model {

constexpr u32 kControllerBase = 0x20000;

// The PCI Express bridge. Every board has it, and it comes first.
void addBridge(tBoard& board);

// The timing controller behind the bridge.
void addTimingController(tBoard& board, u32 streamCircuits = 5);

}  // namespace model
