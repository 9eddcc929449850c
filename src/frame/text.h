#pragma once

#include <string_view>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// The module's growable, always terminated string. A failed allocation leaves the text as it was and sets a flag that
/// stays set; `reportFailure` turns it into a status.
template <class tChar>
class tGrowableText {
 public:
  using tView = std::basic_string_view<tChar>;

  constexpr tGrowableText() = default;
  explicit tGrowableText(tView text) { append(text); }
  tGrowableText(const tGrowableText& other) : failed_(other.failed_) { append(other); }
  tGrowableText(tGrowableText&& other) noexcept;
  tGrowableText& operator=(const tGrowableText& other) { return assign(other); }
  ~tGrowableText();

  // The argument may be a part of this text.
  tGrowableText& assign(tView text);
  tGrowableText& append(tView text);

  tGrowableText& append(tChar character) { return append(tView(&character, 1)); }
  tGrowableText& appendDecimal(u64 number);

  /// Cuts the text after this many characters and keeps the storage.
  void truncate(size_t length);
  void clear() { truncate(0); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool hasFailed() const { return failed_; }

  const tChar* c_str() const { return characters_ != nullptr ? characters_ : &kTerminator; }
  tView view() const { return {c_str(), size_}; }
  operator tView() const { return view(); }

  bool operator==(tView text) const { return view() == text; }
  bool operator==(const tGrowableText& other) const { return view() == other.view(); }

 private:
  static constexpr tChar kTerminator = 0;

  void replaceTail(size_t kept, tView tail);

  tChar* characters_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;  // without the terminator
  bool failed_ = false;
};

using tText = tGrowableText<char>;
using tWideText = tGrowableText<char16_t>;

extern template class tGrowableText<char>;
extern template class tGrowableText<char16_t>;

}  // namespace nQelPellam100
