#pragma once

#include <cstdarg>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Prints to the kernel debugger. The text is not a format.
void debugPrintText(const char* text);

/// Formats into a buffer that is always left terminated; negative when the text did not fit.
[[gnu::format(printf, 3, 0)]] i32 formatBoundedV(char* buffer, size_t size, const char* format, va_list arguments);

}  // namespace nQelPellam100
