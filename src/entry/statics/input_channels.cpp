#include "entry/statics.h"
#include "supervisors/channels/kelvor_channel_supervisor.h"
#include "supervisors/channels/lumbra_fault_detection_supervisor.h"
#include "supervisors/channels/orlan_channel_supervisor.h"
#include "supervisors/timing/falun_cal_input_supervisor.h"
#include "supervisors/transfer/internal_stream_supervisors.h"
#include "supervisors/transfer/kelvor_cjc_supervisor.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kInputChannelStatics = {
    // The Falun calibration timing-engine supervisor
    kConcreteClass<tFalunCalAITimingEngineSupervisor, "nQelVarnel100::tFalunCalAITimingEngineSupervisor">,

    // The Kelvor channel and cold-junction supervisors
    kConcreteClass<tKelvorChannelInterfaceSupervisor, "nQelVarnel100::tKelvorChannelInterfaceSupervisor">,
    kConcreteClass<tKelvorCJCImmediateTransferSupervisor, "nQelVarnel100::tKelvorCJCImmediateTransferSupervisor">,

    // The Lumbra fault-detection supervisor
    kConcreteClass<tLumbraFaultDetectionSupervisor, "nQelVarnel100::tLumbraFaultDetectionSupervisor">,

    // The Lumbra raw-stream supervisor
    kConcreteClass<tLumbraRawInternalStreamSupervisor, "nQelVarnel100::tLumbraRawInternalStreamSupervisor">,

    // The 8676 internal-stream supervisor
    kConcreteClass<tPXIe_8676InternalStreamSupervisor, "nQelVarnel100::tPXIe_8676InternalStreamSupervisor">,

    // The Orlan channel supervisor
    kConcreteClass<tOrlanChannelInterfaceSupervisor, "nQelVarnel100::tOrlanChannelInterfaceSupervisor">,
};
// clang-format on

}  // namespace nQelVarnel100
