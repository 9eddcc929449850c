#include "frame/portable/byte_vector.h"

#include <algorithm>
#include <utility>

namespace nQelPellam100 {
namespace {

constexpr size_t kSmallestCapacity = 8;

}  // namespace

tPoolBlock<u8> tByteVector::reserve(size_t size, tStatus& status) {
  if (size <= capacity_) return nullptr;
  const size_t capacity = std::max({capacity_ + capacity_ / 2, kSmallestCapacity, size});
  tPoolBlock<u8> block = makePoolBlock<u8>(capacity, status);
  if (!block) return nullptr;
  std::copy_n(data(), size_, block.get());
  capacity_ = capacity;
  return std::exchange(bytes_, std::move(block));
}

void tByteVector::insertRange(size_t position, std::span<const u8> source, tStatus& status) {
  const size_t size = addSizes(size_, source.size(), status);
  const tPoolBlock<u8> previous = reserve(size, status);
  if (status.isFatal()) return;
  // Appending first leaves a source inside the vector where it is until it has been read.
  u8* added = end();
  std::copy(source.begin(), source.end(), added);
  size_ = size;
  std::rotate(begin() + position, added, end());
}

void tByteVector::assign(std::span<const u8> source, tStatus& status) {
  reserve(source.size(), status);
  if (status.isFatal()) return;
  if (source.data() != data()) std::copy(source.begin(), source.end(), data());
  size_ = source.size();
}

void tByteVector::resize(size_t size, tStatus& status) {
  reserve(size, status);
  if (status.isFatal()) return;
  if (size > size_) std::fill(end(), begin() + size, 0);
  size_ = size;
}

}  // namespace nQelPellam100
