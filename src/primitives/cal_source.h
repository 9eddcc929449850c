#pragma once

#include <qel/broker/object.h>

#include "frame/status.h"

namespace nQelPellam100 {

/// A calibration source: a modulator or pulse-width output whose level a calibration task sets.
class iPrimitiveInterface5 : public tImplements<iPrimitiveInterface5> {
 public:
  virtual void setValue(u32 value, tStatus2& status) = 0;

  /// Any value but 0 switches the source on.
  virtual void setEnabled(u32 enabled, tStatus2& status) = 0;
};

}  // namespace nQelPellam100
