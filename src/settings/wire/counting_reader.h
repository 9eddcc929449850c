#pragma once

#include <qel/broker/reader.h>

namespace nQelPellam100 {

/// Passes every read on to another reader and keeps count of the bytes taken until the input first ran out, so that
/// a record reader can tell how much a sequence's elements really carried. Each read is handed a status word of its
/// own, so that the end shows even when the caller's word already holds a warning; the word is then merged.
class tCountingReader final : public iObjectReader {
 public:
  explicit tCountingReader(iObjectReader& reader) : reader_(reader) {}

  /// The bytes read before the input ran out.
  u64 taken() const { return taken_; }

  /// Whether a read has found the end of the input or failed.
  bool ranOut() const { return ranOut_; }

  tString readString(i32& status) override { return readText(&iObjectReader::readString, status); }
  tWideString readWideString(i32& status) override { return readText(&iObjectReader::readWideString, status); }
  i8 readI8(i32& status) override { return readWord(&iObjectReader::readI8, status); }
  u8 readU8(i32& status) override { return readWord(&iObjectReader::readU8, status); }
  i16 readI16(i32& status) override { return readWord(&iObjectReader::readI16, status); }
  u16 readU16(i32& status) override { return readWord(&iObjectReader::readU16, status); }
  i32 readI32(i32& status) override { return readWord(&iObjectReader::readI32, status); }
  u32 readU32(i32& status) override { return readWord(&iObjectReader::readU32, status); }
  i64 readI64(i32& status) override { return readWord(&iObjectReader::readI64, status); }
  u64 readU64(i32& status) override { return readWord(&iObjectReader::readU64, status); }

 private:
  template <class T>
  T pass(T (iObjectReader::*operation)(i32&), i32& status) {
    if (status < 0) return T{};
    i32 word = kSuccess;
    T value = (reader_.*operation)(word);
    // A block's end is only a warning, under which it goes on answering zeros.
    if (word < 0 || word == kEndOfBufferWarning) ranOut_ = true;
    setStatusWord(status, word);
    return value;
  }

  template <class T>
  T readWord(T (iObjectReader::*operation)(i32&), i32& status) {
    const T value = pass(operation, status);
    if (!ranOut_) taken_ += sizeof(T);
    return value;
  }

  template <class tUnit>
  tGrowableString<tUnit> readText(tGrowableString<tUnit> (iObjectReader::*operation)(i32&), i32& status) {
    tGrowableString<tUnit> text = pass(operation, status);
    if (!ranOut_) taken_ += sizeof(u32) + text.size() * sizeof(tUnit);
    return text;
  }

  iObjectReader& reader_;
  u64 taken_ = 0;
  bool ranOut_ = false;
};

}  // namespace nQelPellam100
