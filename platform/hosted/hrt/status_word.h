#pragma once

#include <qel/status/codes.h>

// The platform layer's status words are optional.
namespace hosted {

inline bool holdsError(const i32* status) { return status != nullptr && *status < 0; }

inline void report(i32* status, i32 code) {
  if (status != nullptr) setStatusWord(*status, code);
}

}  // namespace hosted
