/*
 * Supplies small runtime routines for strings, formatting and request completion.
 */
#include <qel/kernel/debug.h>
#include <qel/kernel/requests.h>

#include <algorithm>
#include <utility>

#include "platform/hosted/kernel/logs.h"
#include "platform/hosted/kernel/verifier.h"

void RtlCopyUnicodeString(tUnicodeString* target, const tUnicodeString* source) {
  target->length = source != nullptr ? std::min(source->length, target->capacity) : 0;
  if (source == nullptr) return;
  char16_t* end = std::copy_n(source->buffer, target->length / sizeof(char16_t), target->buffer);
  // Lengths are in bytes; the terminator is added only if it fits.
  if (target->length + sizeof(char16_t) <= target->capacity) *end = 0;
}

int _vsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
  const std::string text = hosted::formatText(format, arguments);
  std::copy_n(text.c_str(), std::min(size, text.size() + 1), buffer);
  // Text that exactly fills the buffer succeeds unterminated: with size 4, "abcd" returns 4, while
  // "abcde" is cut and returns -1.
  return text.size() <= size ? static_cast<int>(text.size()) : -1;
}

void IofCompleteRequest(tIrp* request, i8) {
  if (std::exchange(request->completed, true)) hosted::reportViolation("request completed twice");
}
