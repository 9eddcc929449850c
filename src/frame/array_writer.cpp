/*
 * Emits one byte per pass, highest first: 0x1234 at width 2 becomes 0x12, then 0x34.
 */
#include "frame/array_writer.h"
#include "frame/status.h"

#include <qel/status/codes.h>

namespace nQelPellam100 {

void tArrayWriter::writeBigEndian(u64 value, u32 width, i32& status) {
  if (status < 0) return;
  for (; width > 0 && used_ < buffer_.size(); --width) buffer_[used_++] = static_cast<u8>(value >> (8 * (width - 1)));
  // A width still above zero means bytes were cut.
  if (width > 0) setStatusWord(status, kEndOfBufferWarning);
}

}  // namespace nQelPellam100
