/*
 * Decodes integers from the front of the remaining bytes, most significant byte first; a shortfall
 * found by expect drops the rest.
 */
#include <qel/broker/reader.h>
#include "platform/hosted/status/report.h"

namespace nQelLisk100 {

bool tObjectReader::expect(u64 bytes, i32& status) {
  if (bytes <= rest_.size()) return true;
  rest_ = {};
  hosted::setWord(status, kBadState);
  return false;
}

// The caller must ensure that width bytes remain. Bytes 12 34 give 0x1234.
u64 tObjectReader::takeInteger(u32 width) {
  u64 value = 0;
  for (const u8 byte : rest_.first(width)) value = value << 8 | byte;
  rest_ = rest_.subspan(width);
  return value;
}

}  // namespace nQelLisk100
