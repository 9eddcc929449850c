#pragma once

#include "model/core/board.h"

namespace model {

constexpr u32 kEskarelModuleBase = 0x38000;

// A whole Eskarel module: bridge, timing controller, FPGA, flash and an empty accessory port.
void buildEskarel(tBoard& board);

}  // namespace model
