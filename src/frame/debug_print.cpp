#include "frame/debug_print.h"

#include <qel/kernel/debug.h>

namespace nQelPellam100 {

void debugPrintText(const char* text) { DbgPrint("%s", text); }

i32 formatBoundedV(char* buffer, size_t size, const char* format, va_list arguments) {
  const i32 length = _vsnprintf(buffer, size, format, arguments);
  // The kernel's formatter leaves a text that fills the buffer without a terminator.
  if (size != 0) buffer[size - 1] = '\0';
  return length;
}

}  // namespace nQelPellam100
