#pragma once

#include <string_view>

#include "frame/portable/pool.h"

namespace nQelPellam100 {

/// An always terminated narrow string in pool memory. A failure gives kOutOfMemory, sets a flag that stays set and
/// keeps the previous text; under an error nothing happens.
class tBasicString {
 public:
  tBasicString() = default;
  tBasicString(std::string_view text, tStatus& status) { assign(text, status); }
  tBasicString(tBasicString&& other) noexcept;

  void reserveWithStatus(size_t length, tStatus& status);

  // The argument may be a part of this string.
  void appendRange(std::string_view text, tStatus& status) { replaceTail(length_, text, status); }
  void assign(std::string_view text, tStatus& status) { replaceTail(0, text, status); }

  void clear();

  size_t size() const { return length_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return length_ == 0; }
  bool hasFailed() const { return failed_; }

  const char* c_str() const { return characters_ ? characters_.get() : ""; }
  std::string_view view() const { return {c_str(), length_}; }

 private:
  /// Returns the block that was replaced, if any, so that the caller can still read from it.
  tPoolBlock<char> reserve(size_t length, tStatus& status);
  void replaceTail(size_t kept, std::string_view tail, tStatus& status);

  tPoolBlock<char> characters_;
  size_t capacity_ = 0;  // without the terminator
  size_t length_ = 0;
  bool failed_ = false;
};

}  // namespace nQelPellam100
