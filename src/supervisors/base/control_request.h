#pragma once

#include <qel/resources/parameter_block.h>

#include "frame/status.h"

namespace nQelVarnel100 {

/// The checks of parameter blocks, which come from user mode and may be missing or short.
struct tParameterBlockValidateHelper {
  static constexpr char kSource[] = "tParameterBlockValidateHelper";

  /// kBadPointer for a missing block. True when the status is then free of errors.
  static bool checkNotNull(const iControlParameterBlock* block, tStatus2& status) {
    if (block == nullptr) setTStatus2(status, kBadPointer, {kSource, 30});
    return status.isNotFatal();
  }

  /// Folds in the status of a block access: an error as it is, the end of the block as kBadState, no other warning.
  static void checkAccessStatus(const tStatus2& access, tStatus2& status);
};

/// One control call, with bounded access to its blocks. Each operation does nothing under an error and answers
/// whether the status is still free of one, so that a handler acts only on values that were really sent:
///
///     u32 channel = 0;
///     if (request.needsOut(status) && request.read(status, channel)) request.write(status, gainOf(channel));
struct tControlRequest {
  u32 code;
  iControlParameterBlock* in;
  iControlParameterBlock* out;

  // `read` and `write` make these checks themselves. A handler calls them to refuse before it has any effect.
  bool needsIn(tStatus2& status) const { return tParameterBlockValidateHelper::checkNotNull(in, status); }
  bool needsOut(tStatus2& status) const { return tParameterBlockValidateHelper::checkNotNull(out, status); }

  /// Fails as writes of that many bytes into the out block would.
  bool needsRoom(u64 bytes, tStatus2& status) const {
    return access(out, status, [&](i32& word) {
      if (bytes > out->getBufferSize(status)) word = kEndOfBufferWarning;
    });
  }

  /// The next values of the in block, each as wide as its type.
  bool read(tStatus2& status, auto&... values) const {
    return access(in, status, [&](i32& word) { (take(values, word), ...); });
  }

  bool write(tStatus2& status, auto... values) const {
    return access(out, status, [&](i32& word) { (put(values, word), ...); });
  }

 private:
  static bool access(const iControlParameterBlock* block, tStatus2& status, auto&& body) {
    if (!tParameterBlockValidateHelper::checkNotNull(block, status)) return false;
    tStatus2 own;
    body(own.word());
    tParameterBlockValidateHelper::checkAccessStatus(own, status);
    return status.isNotFatal();
  }

  void take(u8& value, i32& word) const { value = in->readU8(word); }
  void take(i16& value, i32& word) const { value = in->readI16(word); }
  void take(u16& value, i32& word) const { value = in->readU16(word); }
  void take(i32& value, i32& word) const { value = in->readI32(word); }
  void take(u32& value, i32& word) const { value = in->readU32(word); }
  void take(u64& value, i32& word) const { value = in->readU64(word); }

  void put(u8 value, i32& word) const { out->writeU8(value, word); }
  void put(i16 value, i32& word) const { out->writeI16(value, word); }
  void put(u16 value, i32& word) const { out->writeU16(value, word); }
  void put(i32 value, i32& word) const { out->writeI32(value, word); }
  void put(u32 value, i32& word) const { out->writeU32(value, word); }
  void put(u64 value, i32& word) const { out->writeU64(value, word); }
  void put(bool, i32&) const = delete;  // has no width of its own
};

/// A row in a class's table of control codes.
template <class tOwner>
struct tControlCode {
  u32 code;
  void (tOwner::*handler)(const tControlRequest& request, tStatus2& status);
};

/// Runs the handler of the request's code; false when the table has none or the status holds an error already.
/// Inlined, it makes g++ 12 warn about the operation table of an owner that has none.
template <class tOwner, size_t kCount>
[[gnu::noinline]] bool dispatchControl(tOwner& owner, const tControlCode<tOwner> (&table)[kCount],
                                       const tControlRequest& request, tStatus2& status) {
  if (status.isFatal()) return false;
  for (const tControlCode<tOwner>& row : table) {
    if (row.code != request.code) continue;
    (owner.*row.handler)(request, status);
    return true;
  }
  return false;
}

}  // namespace nQelVarnel100
