#pragma once

#include <qel/types.h>

#include <string_view>

namespace nQelLisk100 {

/// A growable, zero-terminated string in platform memory. A failed allocation leaves the text as it was and sets a
/// flag that stays set; the string's owner reports it as kMemoryFull. A move carries the flag along, a copy does not.
template <class tUnit>
class tGrowableString {
 public:
  using tView = std::basic_string_view<tUnit>;

  tGrowableString() = default;
  explicit tGrowableString(tView text) { append(text); }
  tGrowableString(const tGrowableString& other) { append(other); }
  tGrowableString(tGrowableString&& other) noexcept;
  tGrowableString& operator=(const tGrowableString& other) { return *this = other.view(); }
  tGrowableString& operator=(tGrowableString&& other) noexcept;
  tGrowableString& operator=(tView text) {
    assign(text);
    return *this;
  }
  ~tGrowableString();

  /// Copies over the old text and appends the rest, so a failure leaves the beginning of the new text.
  void assign(tView text);
  void append(tView text);
  void append(tUnit unit) { append(tView(&unit, 1)); }
  void clear() { assign({}); }

  bool hasFailed() const { return failed_; }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const tUnit* c_str() const { return text_ ? text_ : &kTerminator; }
  const tUnit* begin() const { return c_str(); }
  const tUnit* end() const { return c_str() + size_; }
  tView view() const { return {c_str(), size_}; }
  operator tView() const { return view(); }

  bool operator==(tView text) const { return view() == text; }
  bool operator==(const tGrowableString& other) const { return view() == other.view(); }

 private:
  static constexpr tUnit kTerminator = 0;

  tUnit* text_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;  // without the terminator
  bool failed_ = false;
};

extern template class tGrowableString<char>;
extern template class tGrowableString<char16_t>;

using tString = tGrowableString<char>;
using tWideString = tGrowableString<char16_t>;

}  // namespace nQelLisk100
