#pragma once

// Read only by clang-tidy, ahead of each file of src/. The status library stores a code out of line, so the analyser
// would not know that a status holds an error once one was set, and would follow paths that cannot be taken.

#include <qel/status/status2.h>

inline bool tStatus2::_allocateImplementationObject(i32 code, const char*, const char*, u32,
                                                    const nQelSarvo100::tStatus2Description*) {
  code_ = code;
  return true;
}
