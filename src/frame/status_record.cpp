#include "frame/status_record.h"

#include <algorithm>
#include <cstring>

namespace nQelPellam100 {
namespace {

bool isFull(const tStatus& record) { return record.size >= tStatus::kFullSize; }

tOrigin originOf(const tStatus& record) {
  return isFull(record) ? tOrigin{record.file, record.line, record.component} : tOrigin{"", 0, ""};
}

template <size_t kSize>
void storeCut(char (&field)[kSize], const char* text) {
  const size_t length = std::min(std::strlen(text), kSize - 1);
  std::memmove(field, text, length);
  field[length] = '\0';
}

/// Both ends of a path tell more than its beginning alone.
template <size_t kSize>
void storeShortened(char (&field)[kSize], const char* text) {
  constexpr size_t kEnd = (kSize - 1 - 2) / 2;
  const size_t length = std::strlen(text);
  storeCut(field, text);
  if (length < kSize) return;
  field[kEnd] = field[kEnd + 1] = '.';
  std::memcpy(field + kEnd + 2, text + length - kEnd, kEnd);
}

}  // namespace

bool tStatus::set(i32 newCode, const tOrigin& origin) {
  if (!setStatusWord(code, newCode)) return false;
  if (isFull(*this)) {
    storeCut(component, origin.component);
    storeShortened(file, origin.file);
    line = origin.line;
    stack[0] = 0;
  }
  return true;
}

bool tStatus::merge(const tStatus& other) {
  if (!set(other.code, originOf(other))) return false;
  if (isFull(*this) && isFull(other)) {
    for (size_t i = 0; i < stack.size(); ++i) {
      stack[i] = other.stack[i];
      if (stack[i] == 0) break;
    }
  }
  return true;
}

void toStatus2(const tStatus& record, tStatus2& status) { setTStatus2(status, record.code, originOf(record)); }

void fromStatus2(const tStatus2& status, tStatus& record) {
  record.set(status.getCode(), {status.getFile(), status.getLine(), status.getComponent()});
}

}  // namespace nQelPellam100
