/*
 * Turns a record's field list into calls on an object writer, or into a byte count when that
 * writer is a tByteCounter. Nested records and sequence elements go back through the same
 * overloads, and one status word is shared by them all. Plain fields are handed on even under an
 * error, with the status telling the writer so, while a record is not begun once the status is
 * negative.
 */
#pragma once

#include <qel/broker/externalizable.h>
#include <qel/broker/string.h>
#include <qel/broker/writer.h>

#include <limits>

#include "settings/wire/fields.h"

namespace nQelPellam100 {

/// Hands a field list to a writer: field after field, with no tags, lengths or padding.
class tRecordWriter {
 public:
  tRecordWriter(iObjectWriter& writer, i32& status) : writer_(writer), status_(status) {}

  void operator()(const auto&... members) { (write(members), ...); }

 private:
  void write(u8 value) { writer_.writeU8(value, status_); }
  void write(i16 value) { writer_.writeI16(value, status_); }
  void write(u16 value) { writer_.writeU16(value, status_); }
  void write(i32 value) { writer_.writeI32(value, status_); }
  void write(u32 value) { writer_.writeU32(value, status_); }
  void write(u64 value) { writer_.writeU64(value, status_); }
  void write(const tString& text) { writer_.writeString(text, status_); }
  void write(const tWideString& text) { writer_.writeWideString(text, status_); }
  void write(const iExternalizable& object) { object.writeExternal(writer_, status_); }

  template <class tWire, class T>
  void write(const tOnWire<tWire, T>& field) {
    // The cast drops the high bits without a report: 0x12345 stored as u32 and sent as u16 goes
    // out as 0x2345.
    write(static_cast<tWire>(field.value));
  }

  template <class T>
  void write(const tUntilError<T>& field) {
    write(field.sequence);
  }

  template <class T>
  void write(const tCheckedInPlace<T>& field) {
    // The owner's check cannot see this sequence, as its wrapper has no hasFailed, so the check in
    // the sequence overload is the one that reports its lost allocation.
    write(field.sequence);
  }

  template <class T>
  void write(const tSequence<T>& sequence) {
    if (sequence.hasFailed()) setStatusWord(status_, kMemoryFull);
    // The count is sent as u32, so without this check 2^32 + 1 elements would be announced as 1.
    if (sequence.size() > std::numeric_limits<u32>::max()) setStatusWord(status_, kValueOutOfRange);
    write(static_cast<u32>(sequence.size()));
    for (const T& element : sequence) write(element);
  }

  template <tWireRecord T>
  void write(const T& record) {
    checkContainers(record, status_);
    if (status_ >= 0) T::fields(record, *this);
  }

  iObjectWriter& writer_;
  i32& status_;
};

/// A writer that only counts the bytes it is handed.
class tByteCounter final : public tEncodingWriter<iObjectWriter> {
 public:
  u64 count() const { return count_; }

 private:
  void writeInteger(u64, u32 width, i32&) override { count_ += width; }

  u64 count_ = 0;
};

template <tWireRecord T>
void writeExternal(const T& record, iObjectWriter& writer, i32& status) {
  tRecordWriter{writer, status}(record);
}

}  // namespace nQelPellam100
