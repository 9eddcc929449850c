#pragma once

#include "model/core/board.h"

namespace model {

inline constexpr u32 k8535BarSize = 0x60000;
inline constexpr u32 k8535ModuleBase = 0x40000;
// What an FPGA image for the modelled module must end in.
inline constexpr u32 k8535ImageSignature = 0x8535C0DE;

// The whole module, on a board of that BAR size.
void build8535(tBoard& board);

}  // namespace model
