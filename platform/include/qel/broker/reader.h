#pragma once

#include <qel/broker/string.h>
#include <qel/status/codes.h>

#include <span>

namespace nQelLisk100 {

/// The reader that objects internalise themselves from. An operation handed an error answers 0 or an empty string.
class iObjectReader {
 public:
  virtual ~iObjectReader() = default;

  // A string that cannot be stored has its failure flag set, and kMemoryFull is reported.
  virtual tString readString(i32& status) = 0;
  virtual tWideString readWideString(i32& status) = 0;
  virtual i8 readI8(i32& status) = 0;
  virtual u8 readU8(i32& status) = 0;
  virtual i16 readI16(i32& status) = 0;
  virtual u16 readU16(i32& status) = 0;
  virtual i32 readI32(i32& status) = 0;
  virtual u32 readU32(i32& status) = 0;
  virtual i64 readI64(i32& status) = 0;
  virtual u64 readU64(i32& status) = 0;
};

/// Builds a reader from the two operations in which readers differ.
template <class tInterface>
class tDecodingReader : public tInterface {
 public:
  tString readString(i32& status) final { return readUnits<char>(status); }
  tWideString readWideString(i32& status) final { return readUnits<char16_t>(status); }
  i8 readI8(i32& status) final { return read<i8>(status); }
  u8 readU8(i32& status) final { return read<u8>(status); }
  i16 readI16(i32& status) final { return read<i16>(status); }
  u16 readU16(i32& status) final { return read<u16>(status); }
  i32 readI32(i32& status) final { return read<i32>(status); }
  u32 readU32(i32& status) final { return read<u32>(status); }
  i64 readI64(i32& status) final { return read<i64>(status); }
  u64 readU64(i32& status) final { return read<u64>(status); }

 protected:
  /// Whether that many bytes are left; reports the end of the input when not, and then lets no later read pass.
  /// Never called with an error.
  virtual bool expect(u64 bytes, i32& status) = 0;

  /// Takes an integer whose bytes `expect` has found.
  virtual u64 takeInteger(u32 width) = 0;

 private:
  template <class T>
  T read(i32& status) {
    return status >= 0 && expect(sizeof(T), status) ? static_cast<T>(takeInteger(sizeof(T))) : 0;
  }

  // The length is the peer's word, so it is checked against the input before anything is allocated.
  template <class tUnit>
  tGrowableString<tUnit> readUnits(i32& status) {
    tGrowableString<tUnit> text;
    const u64 length = read<u32>(status);
    if (status < 0 || !expect(length * sizeof(tUnit), status)) return text;
    for (u64 i = 0; i < length && !text.hasFailed(); ++i) text.append(static_cast<tUnit>(takeInteger(sizeof(tUnit))));
    if (text.hasFailed() && status >= 0) status = kMemoryFull;
    return text;
  }
};

/// Reads the big-endian wire form from the caller's bytes. Short input is kBadState.
class tObjectReader final : public tDecodingReader<iObjectReader> {
 public:
  explicit tObjectReader(std::span<const u8> bytes) : rest_(bytes) {}

  size_t remaining() const { return rest_.size(); }

 private:
  bool expect(u64 bytes, i32& status) override;
  u64 takeInteger(u32 width) override;

  std::span<const u8> rest_;
};

}  // namespace nQelLisk100
