/*
 * Reads and writes integers in a byte buffer of fixed size, lowest byte first, with one cursor for
 * reading and another for writing. The buffer is either the caller's or a zeroed block that the
 * fixed-size class allocates and frees itself. A read or write that does not fit reports
 * kEndOfBufferWarning and moves no bytes.
 */
#include <qel/hrt/memory.h>
#include <qel/resources/parameter_block.h>
#include "platform/hosted/status/report.h"

#include <cstring>

namespace nQelRokkel100 {
namespace {

void* allocateZeroed(u32 size, tStatus2& status) {
  if (status.isFatal() || size == 0) return nullptr;
  void* bytes = _memNewUsingCRT(size, kContainerAllocation, &status.word());
  return bytes ? std::memset(bytes, 0, size) : nullptr;
}

}  // namespace

tDelegatingControlParameterBlock::tDelegatingControlParameterBlock(const void* bytes, u32 size)
    : tDelegatingControlParameterBlock(const_cast<void*>(bytes), size) {
  // Bytes that arrive as const count as full from the start, so writeInteger refuses them although
  // the const was cast away.
  full_ = true;
}

u8* tDelegatingControlParameterBlock::getBuffer(tStatus2& status) { return status.isFatal() ? nullptr : bytes_; }

u32 tDelegatingControlParameterBlock::getBufferSize(tStatus2& status) const { return status.isFatal() ? 0 : size_; }

bool tDelegatingControlParameterBlock::expect(u64 bytes, i32& status) {
  if (bytes <= size_ - readCursor_) return true;
  // Jumping to the end makes later reads fail too, instead of resuming in the middle of a value.
  readCursor_ = size_;
  hosted::setWord(status, kEndOfBufferWarning);
  return false;
}

u64 tDelegatingControlParameterBlock::takeInteger(u32 width) {
  u64 value = 0;
  // The bytes 0x34 0x12 with width 2 give 0x1234.
  for (u32 i = 0; i < width; ++i) value |= u64{bytes_[readCursor_++]} << (8 * i);
  return value;
}

void tDelegatingControlParameterBlock::writeInteger(u64 value, u32 width, i32& status) {
  // Once set, full_ also refuses a smaller value that would still fit, so nothing is written after
  // a gap.
  full_ = full_ || width > size_ - writeCursor_;
  if (full_) {
    hosted::setWord(status, kEndOfBufferWarning);
    return;
  }
  for (u32 i = 0; i < width; ++i) bytes_[writeCursor_++] = static_cast<u8>(value >> (8 * i));
}

tFixedSizeControlParameterBlock::tFixedSizeControlParameterBlock(u32 size, tStatus2& status)
    : tDelegatingControlParameterBlock(allocateZeroed(size, status), size), ownsBytes_(true) {}

tFixedSizeControlParameterBlock::~tFixedSizeControlParameterBlock() {
  if (ownsBytes_) _memDelete(bytes());
}

}  // namespace nQelRokkel100
