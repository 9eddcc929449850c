#include "entry/statics.h"
#include "primitives/output/output_hwtsp_controller.h"
#include "primitives/transfer/input_hwtsp_controller.h"
#include "primitives/transfer/input_immediate_transfer.h"
#include "primitives/transfer/kelvor_cjc_transfer.h"

namespace nQelVarnel100 {

// clang-format off
constinit const tStaticGroup kTransferPrimitiveStatics = {
    // The Kelvor cold-junction transfer primitive
    kConcreteClass<tKelvorCJCImmediateTransferPrimitive, "nQelPellam100::tKelvorCJCImmediateTransferPrimitive">,

    // The output single-point controller primitive
    kConcreteClass<tKRX9AO_HWTSPControllerPrimitive, "nQelPellam100::tKRX9AO_HWTSPControllerPrimitive">,

    // The input immediate-transfer factory interface and primitive base
    kAbstractBase<iInputImmediateTransferPrimitiveFactory, "nQelPellam100::iInputImmediateTransferPrimitiveFactory">,
    kAbstractBase<tBaseInputImmediateTransferPrimitive, "nQelPellam100::tBaseInputImmediateTransferPrimitive">,

    // The input single-point controller primitive
    kConcreteClass<tKRX9InputHWTSPControllerPrimitive, "nQelPellam100::tKRX9InputHWTSPControllerPrimitive">,
};
// clang-format on

}  // namespace nQelVarnel100
