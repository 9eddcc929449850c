#pragma once

#include "model/core/board.h"

namespace model {

// A whole PXIe-8557.
void buildLumbra(tBoard& board);

}  // namespace model
