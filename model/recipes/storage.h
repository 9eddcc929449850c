#pragma once

#include "model/core/board.h"
#include "model/serial/store_image.h"

namespace model {

// A family's flash or EEPROM with a valid image, and its TMP101 if it has one. The bridge must be there already. A
// resampling family adds its FPGA's tFlashControl afterwards.
void addStorage(tBoard& board, const tStoreContents& contents);
inline void addStorage(tBoard& board, tStoreFamily family) { addStorage(board, tStoreContents(family)); }

}  // namespace model
