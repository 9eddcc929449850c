#pragma once

#include <qel/broker/writer.h>

#include <span>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Writes the big-endian wire form into the caller's bytes and never allocates. What does not fit is cut where the
/// buffer ends, with kEndOfBufferWarning. A string goes out as its length in units (u32), then its units; an
/// operation handed an error does nothing.
class tArrayWriter final : public iDataWriter {
 public:
  explicit tArrayWriter(std::span<u8> buffer) : buffer_(buffer) {}

  size_t used() const { return used_; }

  void writeString(std::string_view text, i32& status) override { writeUnits(text, status); }
  void writeWideString(std::u16string_view text, i32& status) override { writeUnits(text, status); }
  void writeI8(i8 value, i32& status) override { writeBigEndian(static_cast<u8>(value), 1, status); }
  void writeU8(u8 value, i32& status) override { writeBigEndian(value, 1, status); }
  void writeI16(i16 value, i32& status) override { writeBigEndian(static_cast<u16>(value), 2, status); }
  void writeU16(u16 value, i32& status) override { writeBigEndian(value, 2, status); }
  void writeI32(i32 value, i32& status) override { writeBigEndian(static_cast<u32>(value), 4, status); }
  void writeU32(u32 value, i32& status) override { writeBigEndian(value, 4, status); }
  void writeI64(i64 value, i32& status) override { writeBigEndian(static_cast<u64>(value), 8, status); }
  void writeU64(u64 value, i32& status) override { writeBigEndian(value, 8, status); }

 private:
  /// The low `width` bytes of the value, the most significant first.
  void writeBigEndian(u64 value, u32 width, i32& status);

  template <class tUnit>
  void writeUnits(std::basic_string_view<tUnit> text, i32& status) {
    writeBigEndian(static_cast<u32>(text.size()), 4, status);
    for (tUnit unit : text) writeBigEndian(static_cast<u64>(unit), sizeof(tUnit), status);
  }

  std::span<u8> buffer_;
  size_t used_ = 0;
};

}  // namespace nQelPellam100
