#include "drivers/parts/input_single_point.h"

namespace nQelVarnel100 {

tOwned<tKRX9InputHWTSPControllerPrimitive> createInputSinglePoint(
    const tChipset& chipset, u32 stream, tStatusPushMemoryManager& statusPush, u32 statusPushChannel,
    tStreamCircuitRegMap& streamCircuit, iHWTSPErrorResolver& errorResolver, iTimingSignalConfigurable& signals,
    iInputInterruptController& interrupts, tStatus2& status) {
  tZorbelDMAChannel* const dmaChannel = chipset.bus().getDMAChannel(stream, status);
  if (status.isFatal()) return nullptr;
  const tInputHWTSPHardware hardware{.statusPush = statusPush,
                                     .statusPushChannel = statusPushChannel,
                                     .streamCircuit = streamCircuit,
                                     .dmaChannel = *dmaChannel,
                                     .listChunkSize = chipset.getTransferSize(),
                                     .maximumTransferSize = kCounterParameterWord,
                                     .errorResolver = errorResolver,
                                     .dmaConfiguration = chipset.bus().getDMAConfiguration()};
  return make<tKRX9InputHWTSPControllerPrimitive>(status, hardware, &signals, &interrupts, status);
}

}  // namespace nQelVarnel100
