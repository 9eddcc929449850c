#pragma once

#include <qel/status/status2.h>

// How the libraries report into a caller's status: a code is taken over success, and an error over a warning.
namespace hosted {

constexpr bool graver(i32 code, i32 current) { return current == 0 ? code != 0 : current > 0 && code < 0; }

constexpr bool setWord(i32& word, i32 code) {
  if (!graver(code, word)) return false;
  word = code;
  return true;
}

inline bool report(tStatus2& status, i32 code, const char* file = __builtin_FILE(), u32 line = __builtin_LINE()) {
  return graver(code, status.getCode()) &&
         status._allocateImplementationObject(code, "vedazeduri", file, line, nullptr);
}

inline void mergeInto(tStatus2& status, const tStatus2& other) {
  if (graver(other.getCode(), status.getCode())) status._assign(other);
}

}  // namespace hosted
