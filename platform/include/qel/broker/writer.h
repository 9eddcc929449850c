#pragma once

#include <qel/types.h>

#include <string_view>

namespace nQelLisk100 {

/// Takes values for the wire. An operation handed an error does nothing.
class iDataWriter {
 public:
  virtual ~iDataWriter() = default;

  virtual void writeString(std::string_view text, i32& status) = 0;
  virtual void writeWideString(std::u16string_view text, i32& status) = 0;
  virtual void writeI8(i8 value, i32& status) = 0;
  virtual void writeU8(u8 value, i32& status) = 0;
  virtual void writeI16(i16 value, i32& status) = 0;
  virtual void writeU16(u16 value, i32& status) = 0;
  virtual void writeI32(i32 value, i32& status) = 0;
  virtual void writeU32(u32 value, i32& status) = 0;
  virtual void writeI64(i64 value, i32& status) = 0;
  virtual void writeU64(u64 value, i32& status) = 0;
};

/// The writer that objects externalise themselves to.
class iObjectWriter : public iDataWriter {};

/// Builds a writer from the one operation in which writers differ. A string is its u32 length, then its units.
template <class tInterface>
class tEncodingWriter : public tInterface {
 public:
  void writeString(std::string_view text, i32& status) final { writeUnits(text, status); }
  void writeWideString(std::u16string_view text, i32& status) final { writeUnits(text, status); }
  void writeI8(i8 value, i32& status) final { write(value, status); }
  void writeU8(u8 value, i32& status) final { write(value, status); }
  void writeI16(i16 value, i32& status) final { write(value, status); }
  void writeU16(u16 value, i32& status) final { write(value, status); }
  void writeI32(i32 value, i32& status) final { write(value, status); }
  void writeU32(u32 value, i32& status) final { write(value, status); }
  void writeI64(i64 value, i32& status) final { write(value, status); }
  void writeU64(u64 value, i32& status) final { write(value, status); }

 protected:
  /// Stores the low `width` bytes of the value. Never called with an error.
  virtual void writeInteger(u64 value, u32 width, i32& status) = 0;

 private:
  template <class T>
  void write(T value, i32& status) {
    if (status >= 0) writeInteger(static_cast<u64>(value), sizeof(T), status);
  }

  template <class tUnit>
  void writeUnits(std::basic_string_view<tUnit> text, i32& status) {
    write(static_cast<u32>(text.size()), status);
    for (tUnit unit : text) write(unit, status);
  }
};

/// An object writer over a data writer, to which it adds no bytes of its own.
class tObjectWriter final : public iObjectWriter {
 public:
  explicit tObjectWriter(iDataWriter& data) : data_(data) {}

  void writeString(std::string_view text, i32& status) override { data_.writeString(text, status); }
  void writeWideString(std::u16string_view text, i32& status) override { data_.writeWideString(text, status); }
  void writeI8(i8 value, i32& status) override { data_.writeI8(value, status); }
  void writeU8(u8 value, i32& status) override { data_.writeU8(value, status); }
  void writeI16(i16 value, i32& status) override { data_.writeI16(value, status); }
  void writeU16(u16 value, i32& status) override { data_.writeU16(value, status); }
  void writeI32(i32 value, i32& status) override { data_.writeI32(value, status); }
  void writeU32(u32 value, i32& status) override { data_.writeU32(value, status); }
  void writeI64(i64 value, i32& status) override { data_.writeI64(value, status); }
  void writeU64(u64 value, i32& status) override { data_.writeU64(value, status); }

 private:
  iDataWriter& data_;
};

}  // namespace nQelLisk100
