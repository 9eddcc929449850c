/*
 * Checks through a variadic wrapper that formatBoundedV returns a negative length when text does
 * not fit, and that it stays inside the given size.
 */
#include "frame/debug_print.h"

#include <gtest/gtest.h>

namespace nQelPellam100 {
namespace {

[[gnu::format(printf, 3, 4)]] i32 format(char* buffer, size_t size, const char* pattern, ...) {
  va_list arguments;
  va_start(arguments, pattern);
  const i32 length = formatBoundedV(buffer, size, pattern, arguments);
  va_end(arguments);
  return length;
}

TEST(DebugPrint, TextThatDoesNotFitIsStillTerminated) {
  char buffer[] = "#######";
  EXPECT_LT(format(buffer + 1, 0, "%d", 1), 0);
  EXPECT_STREQ(buffer, "#######");
  // Size 4 holds three digits and the terminator.
  EXPECT_LT(format(buffer, 4, "%d", 123456), 0);
  EXPECT_STREQ(buffer, "123");
}

}  // namespace
}  // namespace nQelPellam100
