#include "accessories/supervisors/hemla_supervisor.h"

namespace nQelVarnel100 {

namespace {

constexpr char kSource[] = "tHemlaAccessorySupervisor";

}  // namespace

tHemlaAccessorySupervisor::tHemlaAccessorySupervisor()
    : tImplements({.actions = kNoActions, .unknownCode = {kSource, 209}}, {kSource, 113}) {}

void tHemlaAccessorySupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  if (request.code == kControlSetAccessoryFlag0) {
    u32 value = 0;
    if (request.read(status, value) && primitive()) primitive()->setRegister16Bit0(static_cast<u8>(value), status);
  } else if (request.code == kControlResetAccessory) {
    if (primitive()) primitive()->clearRegister16Bit0(status);
  } else {
    refuseUnlessSupported(request, status);
  }
}

}  // namespace nQelVarnel100
