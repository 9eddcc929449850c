#pragma once

#include <qel/status/codes.h>
#include "platform/hosted/status/report.h"

// The platform layer's status words are optional.
namespace hosted {

inline bool holdsError(const i32* status) { return status != nullptr && *status < 0; }

inline void report(i32* status, i32 code) {
  if (status != nullptr) hosted::setWord(*status, code);
}

}  // namespace hosted
