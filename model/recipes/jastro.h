#pragma once

#include "model/core/board.h"

namespace model {

// A whole PXIe-8673.
void buildJastro(tBoard& board);

}  // namespace model
