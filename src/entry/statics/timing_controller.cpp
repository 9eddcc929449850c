#include "entry/statics.h"
#include "settings/input_transfer_settings.h"
#include "settings/output_settings.h"
#include "settings/timing_settings.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kTimingControllerStatics = {
    // The input timing-controller supervisor interface

    // The input immediate-transfer supervisor base

    // The input single-point supervisor

    // Input immediate transfers: primitive, factory, supervisor

    // The input timing-controller supervisor

    // Input single-point, immediate-transfer and timing-controller settings
    kConcreteClass<tInputHWTSPControllerSettings, "nQelVarnel100::tInputHWTSPControllerSettings">,
    kConcreteClass<tInputImmediateTransferSettings, "nQelVarnel100::tInputImmediateTransferSettings">,
    kConcreteClass<tInputTimingControllerSettings, "nQelVarnel100::tInputTimingControllerSettings">,

    // The output single-point and timing-controller supervisors

    // Output single-point settings
    kConcreteClass<tOutputHWTSPControllerSettings, "nQelVarnel100::tOutputHWTSPControllerSettings">,
};
// clang-format on

}  // namespace nQelVarnel100
