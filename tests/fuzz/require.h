/*
 * Reports an unmet expectation on stderr and aborts, whatever NDEBUG says.
 */
#pragma once

#include <cstdio>
#include <cstdlib>

/// A fuzzer's assertion.
inline void require(bool condition, const char* expectation) {
  if (condition) return;
  std::fprintf(stderr, "expected: %s\n", expectation);
  std::abort();
}
