#pragma once

#include <qel/types.h>

#include <cstdarg>

extern "C" {
[[gnu::format(printf, 1, 2)]] u32 DbgPrint(const char* format, ...);

/// Answers the text's length, or -1 when it was cut. Only a text shorter than the buffer gets a terminator.
[[gnu::format(printf, 3, 0)]] int _vsnprintf(char* buffer, size_t size, const char* format, va_list arguments);
}
