#pragma once

#include "storage/board/calibration_source.h"

// Eskarel's calibration sources. Each writes a register only when its value changes.
namespace nQelPellam100 {

class tEskarelDacModulatorsRegMap;
class tEskarelPowerControlRegMap;

/// The DAC modulator of one channel.
class tEskarelDacModulatorPrimitive final : public tImplements<tEskarelDacModulatorPrimitive, iPrimitiveInterface5> {
 public:
  static constexpr u32 kCount = 8;

  tEskarelDacModulatorPrimitive(tEskarelDacModulatorsRegMap& registers, u32 index)
      : registers_(registers), index_(index) {}

  void setValue(u32 value, tStatus2& status) override;
  void setEnabled(u32 enabled, tStatus2& status) override;

 private:
  tEskarelDacModulatorsRegMap& registers_;
  const u32 index_;
};

/// What the eight modulators have in common.
class tEskarelDacModulatorsControlPrimitive final
    : public tImplements<tEskarelDacModulatorsControlPrimitive, iPrimitiveInterface5> {
 public:
  explicit tEskarelDacModulatorsControlPrimitive(tEskarelDacModulatorsRegMap& registers) : registers_(registers) {}

  void setValue(u32 value, tStatus2& status) override;
  void setEnabled(u32 enabled, tStatus2& status) override;

 private:
  tEskarelDacModulatorsRegMap& registers_;
};

/// One PWM output. It always runs.
class tEskarelCalibrationPWMPrimitive final
    : public tImplements<tEskarelCalibrationPWMPrimitive, iPrimitiveInterface5> {
 public:
  static constexpr u32 kCount = 9;

  tEskarelCalibrationPWMPrimitive(tEskarelPowerControlRegMap& registers, u32 index)
      : registers_(registers), index_(index) {}

  /// kBadDataSize above 255.
  void setValue(u32 duty, tStatus2& status) override;
  /// kNotSupported.
  void setEnabled(u32 enabled, tStatus2& status) override;

 private:
  tEskarelPowerControlRegMap& registers_;
  const u32 index_;
};

}  // namespace nQelPellam100
