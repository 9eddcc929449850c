#pragma once

#include "model/core/board.h"

// The modules that have no FPGA. On both, the fault lines are port lines of the tAccessoryPort.
namespace model {

constexpr u32 kIlvarFirstFaultLine = 16;
constexpr u32 kQuarroFirstFaultLine = 2;

void buildIlvar(tBoard& board);
void buildQuarro(tBoard& board);

}  // namespace model
