#pragma once

#include "drivers/base/chipset.h"
#include "primitives/transfer/input_hwtsp_controller.h"

namespace nQelVarnel100 {

/// The single-point input of one of a module's streams, on the DMA channel of that number. The last two interfaces are
/// those of the engine that times it. Null exactly when the status holds an error.
tOwned<tKRX9InputHWTSPControllerPrimitive> createInputSinglePoint(
    const tChipset& chipset, u32 stream, tStatusPushMemoryManager& statusPush, u32 statusPushChannel,
    tStreamCircuitRegMap& streamCircuit, iHWTSPErrorResolver& errorResolver, iTimingSignalConfigurable& signals,
    iInputInterruptController& interrupts, tStatus2& status);

}  // namespace nQelVarnel100
