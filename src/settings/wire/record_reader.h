#pragma once

#include <qel/broker/externalizable.h>
#include <qel/broker/reader.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "settings/wire/counting_reader.h"
#include "settings/wire/fields.h"
#include "settings/wire/record_writer.h"

namespace nQelPellam100 {

template <tWireRecord T>
void readRecord(T& record, tCountingReader& reader, i32& status);

/// The fewest bytes that an element takes on the wire: those of a default one, whose strings and sequences are empty.
template <class T>
u64 leastWireSize() {
  const T element{};
  tByteCounter counter;
  i32 status = kSuccess;
  tRecordWriter{counter, status}(element);
  return counter.count();
}

/// Fills the field list of one record from a reader. After an error the record's plain fields take the reader's 0
/// until a sequence comes up; that one is emptied and the fields behind it, like any nested record not yet begun,
/// keep what they held. A sequence in which the error strikes still gets its announced count of elements, when what
/// came could have carried them; a count that it could not ends the record as though the input had stopped before it.
class tRecordReader {
 public:
  tRecordReader(tCountingReader& reader, i32& status) : reader_(reader), status_(status) {}

  void operator()(auto&&... members) { ((ended_ ? void() : read(members)), ...); }

 private:
  void read(u8& value) { value = reader_.readU8(status_); }
  void read(i16& value) { value = reader_.readI16(status_); }
  void read(u16& value) { value = reader_.readU16(status_); }
  void read(i32& value) { value = reader_.readI32(status_); }
  void read(u32& value) { value = reader_.readU32(status_); }
  void read(u64& value) { value = reader_.readU64(status_); }
  void read(tString& text) { text = reader_.readString(status_); }
  void read(tWideString& text) { text = reader_.readWideString(status_); }
  void read(iExternalizable& object) { object.readExternal(reader_, status_); }

  template <tWireRecord T>
  void read(T& record) {
    readRecord(record, reader_, status_);
  }

  template <class tWire, class T>
  void read(tOnWire<tWire, T>& field) {
    tWire value = 0;
    read(value);
    field.value = static_cast<T>(value);
  }

  template <class T>
  void read(tSequence<T>& sequence) {
    readElements(sequence, [&](T& element, u32 count) { return place(sequence, element, count); });
  }

  // After the first error nothing more is taken, though the count is still gone through.
  template <class T>
  void read(tUntilError<tSequence<T>>& field) {
    readElements(field.sequence,
                 [&](T& element, u32 count) { return status_ < 0 || place(field.sequence, element, count); });
  }

  /// An element that lost nothing on the way in is moved over, so that only the sequence's own growth can fail. One
  /// that lost a list has been reported, and goes in as a copy: its flag must not stay with the sequence to fail
  /// every later read. The room doubles as it fills, but never beyond the count.
  template <class T>
  static bool place(tSequence<T>& sequence, T& element, u32 count) {
    const size_t room = std::min<size_t>(count, std::max<size_t>(2 * sequence.capacity(), 1));
    if (sequence.size() == sequence.capacity() && !sequence.reserve(room)) return false;
    return holdsFailure(element) ? sequence.append(std::as_const(element)) : sequence.append(std::move(element));
  }

  template <class T>
  void read(tCheckedInPlace<T>& field) {
    check(field.sequence);
    if (status_ < 0) return;
    read(field.sequence);
    check(field.sequence);
  }

  /// Reads a count and then its elements as they come. The count is the peer's word, so nothing is reserved for it.
  /// Where the input ends or fails, what came until then must have been able to carry the whole count at the least
  /// wire size of its elements; if it was, the sequence fills up to its count as any cut one does, and if not, it
  /// ends the record as a stream cut before it would. A growth that fails ends the record as a failed reservation.
  template <class T>
  void readElements(tSequence<T>& sequence, auto take) {
    const u32 count = begin(sequence);
    const u64 start = reader_.taken();
    bool carried = false;
    for (u32 done = 0; done != count; ++done) {
      T element = readElement<T>();
      if (!carried && (status_ < 0 || reader_.ranOut())) {
        if (u64{count} * std::max<u64>(leastWireSize<T>(), 1) > reader_.taken() - start) return drop(sequence);
        carried = true;
      }
      if (!take(element, count)) {
        check(sequence);
        return drop(sequence);
      }
    }
  }

  template <class T>
  u32 begin(tSequence<T>& sequence) {
    const u32 count = reader_.readU32(status_);
    sequence.clear();
    check(sequence);
    ended_ = status_ < 0;
    return ended_ ? 0 : count;
  }

  template <class T>
  void drop(tSequence<T>& sequence) {
    sequence.clear();
    ended_ = status_ < 0;
  }

  /// An element has a reader of its own, so that an inner sequence ends the element and not the record around it.
  template <class T>
  T readElement() {
    T element{};
    if (status_ >= 0) tRecordReader{reader_, status_}(element);
    return element;
  }

  void check(const tFlagged auto& container) {
    if (container.hasFailed()) setStatusWord(status_, kMemoryFull);
  }

  tCountingReader& reader_;
  i32& status_;
  bool ended_ = false;
};

template <tWireRecord T>
void readRecord(T& record, tCountingReader& reader, i32& status) {
  checkContainers(record, status);
  if (status < 0) return;
  tRecordReader visit(reader, status);
  T::fields(record, visit);
  checkContainers(record, status);
}

template <tWireRecord T>
void readExternal(T& record, iObjectReader& reader, i32& status) {
  tCountingReader counting(reader);
  readRecord(record, counting, status);
}

}  // namespace nQelPellam100
