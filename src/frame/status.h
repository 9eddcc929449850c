#pragma once

#include <qel/status/status2.h>

#include "frame/namespaces.h"

namespace nQelSarvo100 {
class tStatus2Description;
}

/// The component word that the module records with its errors.
inline constexpr char kStatusComponent[] = "vedazeduri";

/// Where a code was raised.
struct tOrigin {
  const char* file;
  u32 line;
  const char* component = kStatusComponent;

  /// As a default argument: the caller's own file and line.
  static constexpr tOrigin here(const char* file = __builtin_FILE(), u32 line = __builtin_LINE()) {
    return {file, line};
  }
};

/// The rule of every status carrier: the first error wins, and a warning yields only to an error.
constexpr bool supersedes(i32 code, i32 current) { return current == 0 ? code != 0 : current > 0 && code < 0; }

/// Applies that rule to a plain status word; true when the word changed.
constexpr bool setStatusWord(i32& word, i32 code) {
  if (!supersedes(code, word)) return false;
  word = code;
  return true;
}

/// Records a code with its origin unless the status holds something graver; true when it did.
inline bool setTStatus2(tStatus2& status, i32 code, const tOrigin& origin = tOrigin::here()) {
  return supersedes(code, status.getCode()) &&
         status._allocateImplementationObject(code, origin.component, origin.file, origin.line, nullptr);
}

/// The same with a description, of which the status keeps a copy.
inline bool setTStatus2(tStatus2& status, i32 code, const tOrigin& origin,
                        const nQelSarvo100::tStatus2Description& description) {
  return supersedes(code, status.getCode()) &&
         status._allocateImplementationObject(code, origin.component, origin.file, origin.line, &description);
}

/// The same for a code that has no origin.
inline bool setStatusCode(tStatus2& status, i32 code) { return setStatusWord(status.word(), code); }

/// Takes over the other status, with its details, if it is graver.
inline void mergeStatus(tStatus2& status, const tStatus2& other) {
  if (supersedes(other.getCode(), status.getCode())) status._assign(other);
}

/// Empties a status for reuse: its details are released and its code is 0.
inline void releaseStatus2(tStatus2& status) {
  status._releaseImplementationObject();
  status.word() = 0;
}

namespace nQelPellam100 {

/// Runs a step that must happen even after a failure: it gets a fresh status, which is merged afterwards.
template <class tStep>
void runMerged(tStatus2& status, tStep&& step) {
  tStatus2 own;
  step(own);
  mergeStatus(status, own);
}

}  // namespace nQelPellam100
