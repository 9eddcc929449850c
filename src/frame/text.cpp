/*
 * Keeps a character buffer that grows on demand and is terminated after each change. `assign` and
 * the appends come down to `replaceTail`, which keeps a prefix and puts new characters after it,
 * in place when they fit and in a new block otherwise. A failed allocation is only recorded in
 * `failed_`, so chained calls carry on with the old text.
 */
#include "frame/text.h"

#include <qel/hrt/memory.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace nQelPellam100 {

template <class tChar>
tGrowableText<tChar>::tGrowableText(tGrowableText&& other) noexcept
    : characters_(std::exchange(other.characters_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      failed_(other.failed_) {}

template <class tChar>
tGrowableText<tChar>::~tGrowableText() {
  if (characters_ != nullptr) _memDelete(characters_);
}

template <class tChar>
tGrowableText<tChar>& tGrowableText<tChar>::assign(tView text) {
  replaceTail(0, text);
  return *this;
}

template <class tChar>
tGrowableText<tChar>& tGrowableText<tChar>::append(tView text) {
  replaceTail(size_, text);
  return *this;
}

template <class tChar>
tGrowableText<tChar>& tGrowableText<tChar>::appendDecimal(u64 number) {
  // `digits10` is 19 for a u64, but its largest value, 18446744073709551615, has 20 digits.
  tChar digits[std::numeric_limits<u64>::digits10 + 1];
  tChar* first = std::end(digits);
  // Runs at least once, so that 0 gives "0" and not an empty text.
  do {
    *--first = static_cast<tChar>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  return append(tView(first, std::end(digits)));
}

template <class tChar>
void tGrowableText<tChar>::truncate(size_t length) {
  // Also covers a text without storage: its size is 0, so the write below never meets a null
  // pointer.
  if (length >= size_) return;
  size_ = length;
  characters_[length] = kTerminator;
}

template <class tChar>
void tGrowableText<tChar>::replaceTail(size_t kept, tView tail) {
  using tTraits = std::char_traits<tChar>;
  // Halved so that twice the longest text plus its terminator, counted in bytes, still fits a
  // size_t.
  constexpr size_t kLongest = std::numeric_limits<size_t>::max() / sizeof(tChar) / 2 - 1;

  if (tail.empty()) return truncate(kept);
  if (tail.size() > kLongest - kept) __builtin_trap();
  const size_t length = kept + tail.size();
  if (length <= capacity_) {
    // `move` and not `copy`, because the tail may be a part of this text and overlap its
    // destination.
    tTraits::move(characters_ + kept, tail.data(), tail.size());
  } else {
    // At least doubling keeps repeated appends cheap: a full buffer of 10 characters grows to 20
    // for one more.
    const size_t capacity = std::max(length, 2 * size_);
    auto* block = static_cast<tChar*>(_memNewUsingCRT((capacity + 1) * sizeof(tChar), kContainerAllocation, nullptr));
    if (block == nullptr) {
      failed_ = true;
      return;
    }
    tTraits::copy(block, c_str(), kept);
    tTraits::copy(block + kept, tail.data(), tail.size());
    // Freed only after both copies, since `tail` may point into the old block.
    if (characters_ != nullptr) _memDelete(characters_);
    characters_ = block;
    capacity_ = capacity;
  }
  size_ = length;
  characters_[length] = kTerminator;
}

template class tGrowableText<char>;
template class tGrowableText<char16_t>;

}  // namespace nQelPellam100
