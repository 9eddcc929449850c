/*
 * Keeps a terminated string in one block that grows on demand. Assignment reuses the block and
 * leaves the surplus to append, the one place that allocates. A failed allocation keeps the
 * current text and sets a flag that later calls here do not clear.
 */
#include <qel/broker/string.h>
#include <qel/hrt/halt.h>
#include <qel/hrt/memory.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace nQelLisk100 {

template <class tUnit>
tGrowableString<tUnit>::tGrowableString(tGrowableString&& other) noexcept {
  *this = std::move(other);
}

template <class tUnit>
tGrowableString<tUnit>& tGrowableString<tUnit>::operator=(tGrowableString&& other) noexcept {
  if (this == &other) return *this;
  _memDelete(std::exchange(text_, std::exchange(other.text_, nullptr)));
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  // A failure in either string marks the result.
  failed_ = failed_ || other.failed_;
  return *this;
}

template <class tUnit>
tGrowableString<tUnit>::~tGrowableString() {
  _memDelete(text_);
}

template <class tUnit>
void tGrowableString<tUnit>::assign(tView text) {
  // Overwrites the common prefix, then appends the rest: "wxyz" over "ab" moves "wx" and appends
  // "yz". The move tolerates a view into this same string.
  size_ = std::min(size_, text.size());
  if (text_) {
    tView::traits_type::move(text_, text.data(), size_);
    text_[size_] = kTerminator;
  }
  append(text.substr(size_));
}

template <class tUnit>
void tGrowableString<tUnit>::append(tView text) {
  // Halved so that doubling the size and adding the terminator cannot overflow the byte count.
  constexpr size_t kLongest = std::numeric_limits<size_t>::max() / sizeof(tUnit) / 2 - 1;
  if (text.empty()) return;
  if (text.size() > kLongest - size_) ssHalt("string too long");

  // The old block outlives the copy, because the new text may lie in it.
  tUnit* old = nullptr;
  if (text.size() > capacity_ - size_) {
    // Size 5 plus 3 units gives capacity 10; plus 12 gives 17. The terminator is not counted.
    const size_t capacity = size_ + std::max(size_, text.size());
    auto* grown = static_cast<tUnit*>(_memNewUsingCRT((capacity + 1) * sizeof(tUnit), kContainerAllocation, nullptr));
    if (!grown) {
      failed_ = true;
      return;
    }
    std::copy_n(text_, size_, grown);
    old = std::exchange(text_, grown);
    capacity_ = capacity;
  }
  std::copy(text.begin(), text.end(), text_ + size_);
  size_ += text.size();
  text_[size_] = kTerminator;
  _memDelete(old);
}

template class tGrowableString<char>;
template class tGrowableString<char16_t>;

}  // namespace nQelLisk100
