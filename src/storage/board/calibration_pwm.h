#pragma once

#include "storage/board/calibration_source.h"

namespace nQelPellam100 {

class tBrdServices;

/// The calibration PWM of the timing controller's board-services block. It always runs.
class tKRX9CalibrationPWMPrimitive final : public tImplements<tKRX9CalibrationPWMPrimitive, iPrimitiveInterface5> {
 public:
  explicit tKRX9CalibrationPWMPrimitive(tBrdServices& boardServices) : boardServices_(boardServices) {}

  void setValue(u32 value, tStatus2& status) override;
  /// kNotSupported.
  void setEnabled(u32 enabled, tStatus2& status) override;

 private:
  tBrdServices& boardServices_;
};

}  // namespace nQelPellam100
