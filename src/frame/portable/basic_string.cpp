#include "frame/portable/basic_string.h"

#include <algorithm>
#include <utility>

namespace nQelPellam100 {
namespace {

constexpr size_t kSmallestCapacity = 127;

}  // namespace

tBasicString::tBasicString(tBasicString&& other) noexcept
    : characters_(std::move(other.characters_)),
      capacity_(std::exchange(other.capacity_, 0)),
      length_(std::exchange(other.length_, 0)),
      failed_(other.failed_) {}

tPoolBlock<char> tBasicString::reserve(size_t length, tStatus& status) {
  if (capacity_ != 0 && length <= capacity_) return nullptr;
  const size_t capacity = std::max({length, kSmallestCapacity, capacity_ + capacity_ / 2});
  tPoolBlock<char> block = makePoolBlock<char>(addSizes(capacity, 1, status), status);
  if (!block) return nullptr;
  std::copy_n(c_str(), length_ + 1, block.get());
  capacity_ = capacity;
  return std::exchange(characters_, std::move(block));
}

void tBasicString::reserveWithStatus(size_t length, tStatus& status) {
  if (status.isFatal()) return;
  reserve(length, status);
  if (status.isFatal()) failed_ = true;
}

void tBasicString::replaceTail(size_t kept, std::string_view tail, tStatus& status) {
  if (status.isFatal()) return;
  const size_t length = addSizes(kept, tail.size(), status);
  const tPoolBlock<char> previous = reserve(length, status);
  if (status.isFatal()) {
    failed_ = true;
    return;
  }
  std::char_traits<char>::move(characters_.get() + kept, tail.data(), tail.size());
  length_ = length;
  characters_[length] = 0;
}

void tBasicString::clear() {
  if (length_ == 0) return;
  length_ = 0;
  characters_[0] = 0;
}

}  // namespace nQelPellam100
