/*
 * Adapts Eskarel's DAC modulators and PWM outputs to the one interface through which a calibration
 * sets a level or switches a source. The objects keep only a reference to their register map, so
 * the map must outlive them. The classes for a single modulator and for the common part both write
 * to the same `flags`.
 */
#include "primitives/calibration/eskarel_sources.h"

#include "regmaps/modules/eskarel/dac_modulators.h"
#include "regmaps/modules/eskarel/power_control.h"

namespace nQelPellam100 {
namespace {

constexpr char kPWMSource[] = "tEskarelCalibrationPWMPrimitive";
constexpr u32 kMaxDuty = 255;
/// The hardware wants this in register 0x08 before the common flag changes.
constexpr u32 kCommonControlWord = 25000;

}  // namespace

void tEskarelDacModulatorPrimitive::setValue(u32 value, tStatus2& status) {
  registers_.channelValues.at(index_, status).writeRegister(value, status);
}

void tEskarelDacModulatorPrimitive::setEnabled(u32 enabled, tStatus2& status) {
  registers_.flags.writeBits(tBits(index_), enabled != 0, status);
}

void tEskarelDacModulatorsControlPrimitive::setValue(u32 value, tStatus2& status) {
  registers_.commonValue.writeRegister(value, status);
}

void tEskarelDacModulatorsControlPrimitive::setEnabled(u32 enabled, tStatus2& status) {
  registers_.reg008.writeBits23To0(kCommonControlWord, status);
  registers_.flags.writeCommon(enabled != 0, status);
}

void tEskarelCalibrationPWMPrimitive::setValue(u32 duty, tStatus2& status) {
  // Does not return: the register calls below receive the status with the error in it.
  if (duty > kMaxDuty) setTStatus2(status, kBadDataSize, {kPWMSource, 51});
  registers_.pwm.at(index_, status).writeValue(duty, status);
}

void tEskarelCalibrationPWMPrimitive::setEnabled(u32 /*enabled*/, tStatus2& status) {
  // The argument does not matter; even a request to switch on is answered with the error.
  setTStatus2(status, kNotSupported, {kPWMSource, 39});
}

}  // namespace nQelPellam100
