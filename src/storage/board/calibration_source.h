#pragma once

#include <qel/broker/object.h>

#include "frame/status.h"

namespace nQelPellam100 {

/// An on-board calibration source, as its supervisor sees it.
class iPrimitiveInterface5 : public tImplements<iPrimitiveInterface5> {
 public:
  virtual void setValue(u32 value, tStatus2& status) = 0;
  /// Non-zero enables.
  virtual void setEnabled(u32 enabled, tStatus2& status) = 0;
};

}  // namespace nQelPellam100
