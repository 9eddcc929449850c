#pragma once

#include <span>

#include "frame/portable/pool.h"

namespace nQelPellam100 {

/// Growable bytes in pool memory. A failure gives kOutOfMemory and keeps the previous contents; under an error
/// nothing happens.
class tByteVector {
 public:
  tByteVector() = default;
  tByteVector(size_t zeros, tStatus& status) { resize(zeros, status); }
  tByteVector(const tByteVector&) = delete;
  tByteVector& operator=(const tByteVector&) = delete;

  /// The source may be a part of this vector.
  void insertRange(size_t position, std::span<const u8> source, tStatus& status);
  void append(std::span<const u8> source, tStatus& status) { insertRange(size_, source, status); }
  void assign(std::span<const u8> source, tStatus& status);

  /// Grows by zero bytes, or cuts.
  void resize(size_t size, tStatus& status);
  void clear() { size_ = 0; }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  u8* data() { return bytes_.get(); }
  const u8* data() const { return bytes_.get(); }
  u8* begin() { return data(); }
  const u8* begin() const { return data(); }
  u8* end() { return data() + size_; }
  const u8* end() const { return data() + size_; }
  u8& operator[](size_t index) { return bytes_[index]; }
  u8 operator[](size_t index) const { return bytes_[index]; }

 private:
  /// Returns the block that was replaced, if any, so that the caller can still read from it.
  tPoolBlock<u8> reserve(size_t size, tStatus& status);

  tPoolBlock<u8> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace nQelPellam100
