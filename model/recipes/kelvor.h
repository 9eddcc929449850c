#pragma once

#include "model/core/board.h"

namespace model {

// A whole PXIe-8514, 8517, 8521 or 8526. `board.get<tCoefficientPort>(2 * k)` and the next are synchronizer block k's.
void buildKelvor(tBoard& board, u16 productID);

}  // namespace model
