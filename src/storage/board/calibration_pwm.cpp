/*
 * Passes a calibration value to one board-services register and flushes it in the same call.
 * Enabling and disabling are both refused with kNotSupported.
 */
#include "storage/board/calibration_pwm.h"

#include "regmaps/controller/brd_services.h"

namespace nQelPellam100 {

void tKRX9CalibrationPWMPrimitive::setValue(u32 value, tStatus2& status) {
  if (status.isFatal()) return;
  boardServices_.reg020.setRegister(value, status);
  boardServices_.reg020.flush(status);
}

void tKRX9CalibrationPWMPrimitive::setEnabled(u32 /*enabled*/, tStatus2& status) {
  setTStatus2(status, kNotSupported, {"tKRX9CalibrationPWMPrimitive", __LINE__});
}

}  // namespace nQelPellam100
