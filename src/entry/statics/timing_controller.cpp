#include "entry/statics.h"
#include "settings/input_transfer_settings.h"
#include "settings/output_settings.h"
#include "settings/timing_settings.h"
#include "supervisors/output/output_hwtsp_supervisor.h"
#include "supervisors/output/output_timing_supervisor.h"
#include "supervisors/timing/input_timing_supervisor.h"
#include "supervisors/transfer/input_hwtsp_supervisor.h"
#include "supervisors/transfer/input_immediate_supervisor.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kTimingControllerStatics = {
    // The input timing-controller supervisor interface
    kAbstractBase<iInputTimingControllerSupervisor, "nQelVarnel100::iInputTimingControllerSupervisor">,

    // The input immediate-transfer supervisor base
    kAbstractBase<tBaseInputImmediateTransferSupervisor, "nQelVarnel100::tBaseInputImmediateTransferSupervisor">,

    // The input single-point supervisor
    kConcreteClass<tInputHWTSPControllerSupervisor, "nQelVarnel100::tInputHWTSPControllerSupervisor">,

    // Input immediate transfers: primitive, factory, supervisor
    kConcreteClass<tInputImmediateTransferPrimitive, "nQelVarnel100::tInputImmediateTransferPrimitive">,
    kConcreteClass<tInputImmediateTransferPrimitiveFactory, "nQelVarnel100::tInputImmediateTransferPrimitiveFactory">,
    kConcreteClass<tInputImmediateTransferSupervisor, "nQelVarnel100::tInputImmediateTransferSupervisor">,

    // The input timing-controller supervisor
    kConcreteClass<tInputTimingControllerSupervisor, "nQelVarnel100::tInputTimingControllerSupervisor">,

    // Input single-point, immediate-transfer and timing-controller settings
    kConcreteClass<tInputHWTSPControllerSettings, "nQelVarnel100::tInputHWTSPControllerSettings">,
    kConcreteClass<tInputImmediateTransferSettings, "nQelVarnel100::tInputImmediateTransferSettings">,
    kConcreteClass<tInputTimingControllerSettings, "nQelVarnel100::tInputTimingControllerSettings">,

    // The output single-point and timing-controller supervisors
    kConcreteClass<tOutputHWTSPControllerSupervisor, "nQelVarnel100::tOutputHWTSPControllerSupervisor">,
    kConcreteClass<tOutputTimingControllerSupervisor, "nQelVarnel100::tOutputTimingControllerSupervisor">,

    // Output single-point settings
    kConcreteClass<tOutputHWTSPControllerSettings, "nQelVarnel100::tOutputHWTSPControllerSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
