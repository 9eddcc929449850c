#pragma once

#include "model/core/board.h"

namespace model {

// The PXIe-8684, whose product is 0x3A67, or the PXIe-8687. `board.get<tOrlanModeControl>(n)` is engine n's.
void buildOrlan(tBoard& board, u16 productID);

}  // namespace model
