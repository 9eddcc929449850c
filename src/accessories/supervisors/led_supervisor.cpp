#include "accessories/supervisors/led_supervisor.h"

namespace nQelVarnel100 {

namespace {

using enum tAccessoryLEDState;

constexpr char kSource[] = "tSmartAccessoryLEDSupervisor";

}  // namespace

tSmartAccessoryLEDSupervisor::tSmartAccessoryLEDSupervisor()
    : tImplements({.actions = kNoActions, .unknownCode = {kSource, 271}}, {kSource, 113}) {}

void tSmartAccessoryLEDSupervisor::onControl(const tControlRequest& request, tStatus2& status) {
  static constexpr tControlCode<tSmartAccessoryLEDSupervisor> kCodes[] = {
      {kControlSetAccessoryLED, &tSmartAccessoryLEDSupervisor::setLED},
      {kControlGetAccessoryLED, &tSmartAccessoryLEDSupervisor::getLED},
  };
  if (!dispatchControl(*this, kCodes, request, status)) refuseUnlessSupported(request, status);
}

void tSmartAccessoryLEDSupervisor::setLED(const tControlRequest& request, tStatus2& status) {
  i32 value = 0;
  if (!request.read(status, value)) return;
  const auto state = static_cast<tAccessoryLEDState>(value);
  if (state != kBit0 && state != kOff && state != kBit1) setTStatus2(status, kBadState, {kSource, 221});
  if (status.isFatal() || !primitive()) return;
  primitive()->setLedBit0(state == kBit0, status);
  primitive()->setLedBit1(state == kBit1, status);
}

void tSmartAccessoryLEDSupervisor::getLED(const tControlRequest& request, tStatus2& status) {
  if (!request.needsOut(status) || !primitive()) return;
  const bool bit1 = primitive()->getLedBit1(status);
  const bool bit0 = primitive()->getLedBit0(status);
  request.write(status, static_cast<i32>(bit0 ? kBit0 : bit1 ? kBit1 : kOff));
}

}  // namespace nQelVarnel100
