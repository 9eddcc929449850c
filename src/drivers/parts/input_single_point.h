#pragma once

#include "drivers/base/chipset.h"
#include "primitives/transfer/input_hwtsp_controller.h"

namespace nQelVarnel100 {

/// The single-point input of a module that has one input stream, on DMA channel 0. The last two interfaces are those
/// of the engine that times it. Null exactly when the status holds an error.
tOwned<tKRX9InputHWTSPControllerPrimitive> createInputSinglePoint(
    const tChipset& chipset, tStatusPushMemoryManager& statusPush, u32 statusPushChannel,
    tStreamCircuitRegMap& streamCircuit, iHWTSPErrorResolver& errorResolver, iTimingSignalConfigurable& signals,
    iInputInterruptController& interrupts, tStatus2& status);

}  // namespace nQelVarnel100
