#pragma once

#include "model/recipes/scanning_module.h"
#include "model/serial/store_image.h"

// Whole modules of the scanning families, each with a valid flash and an empty accessory connector.

namespace model {

enum class tAccessoryHost { kModule, kTimingController };

void buildScanningBoard(tBoard& board, const tScanningModule& module, tStoreFamily store, tAccessoryHost accessory);

void buildBrisa(tBoard& board);
void buildCorvo(tBoard& board);
void buildDunmar(tBoard& board);
void buildPradis(tBoard& board);
// No channel has a sensor memory until one is plugged into the tOlderTEDSEngine.
void buildGorsk(tBoard& board);

}  // namespace model
