#include "entry/statics.h"
#include "settings/output_settings.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kOutputTransferStatics = {
    // The output timing-controller supervisor interface

    // The output FIFO transfer primitive and supervisor

    // Output DMA, FIFO and timing-controller settings
    kConcreteClass<tOutputDMATransferSettings, "nQelVarnel100::tOutputDMATransferSettings">,
    kConcreteClass<tOutputFIFOTransferSettings, "nQelVarnel100::tOutputFIFOTransferSettings">,
    kConcreteClass<tOutputTimingControllerSettings, "nQelVarnel100::tOutputTimingControllerSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
