#include "entry/statics.h"
#include "settings/output_settings.h"
#include "supervisors/output/fifo_transfer_supervisor.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kOutputTransferStatics = {
    // The output timing-controller supervisor interface
    kAbstractBase<iOutputTimingControllerSupervisor, "nQelVarnel100::iOutputTimingControllerSupervisor">,

    // The output FIFO transfer primitive and supervisor
    kConcreteClass<tOutputFIFOTransferPrimitive, "nQelVarnel100::tOutputFIFOTransferPrimitive">,
    kConcreteClass<tOutputFIFOTransferSupervisor, "nQelVarnel100::tOutputFIFOTransferSupervisor">,

    // Output DMA, FIFO and timing-controller settings
    kConcreteClass<tOutputDMATransferSettings, "nQelVarnel100::tOutputDMATransferSettings">,
    kConcreteClass<tOutputFIFOTransferSettings, "nQelVarnel100::tOutputFIFOTransferSettings">,
    kConcreteClass<tOutputTimingControllerSettings, "nQelVarnel100::tOutputTimingControllerSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
