#pragma once

#include "model/core/board.h"

namespace model {

// The PXIe-8553.
void buildMorvik(tBoard& board);

}  // namespace model
