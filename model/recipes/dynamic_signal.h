#pragma once

#include "model/core/board.h"

namespace model {

void buildFalun(tBoard& board);

// Any module with the 8676's FPGA, which all have its outputs. Engines 0 and 1 are the inputs', 2 and 3 the outputs'.
void build8676(tBoard& board, u32 productID);

}  // namespace model
