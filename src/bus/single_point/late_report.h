#pragma once

#include "frame/status.h"

namespace nQelPellam100 {

/// Tells the caller of a single-point transfer that it fell behind the clock; the warning is the error's opposite.
inline void reportLate(i32 error, bool asWarning, tStatus2& status, const tOrigin& origin) {
  setTStatus2(status, asWarning ? -error : error, origin);
}

}  // namespace nQelPellam100
