#pragma once

#include <qel/hrt/memory.h>

#include <cstddef>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "frame/status.h"

namespace nQelPellam100 {

/// True when a value is a container that lost an allocation, or a record with such a field. Containers answer through
/// `hasFailed()`; records list their members in `static void fields(auto& self, auto& visit)`.
template <class T>
bool holdsFailure(const T& value);

/// Whether a number of elements can be counted in 32 bits; kValueOutOfRange, with no origin, where it cannot.
inline bool fitsInCount32(size_t count, tStatus2& status) {
  if (count <= 0xFFFFFFFF) return true;
  setStatusWord(status.word(), kValueOutOfRange);
  return false;
}

/// Turns a failure that the value holds into kMemoryFull.
template <class T>
void reportFailure(const T& value, tStatus2& status, const tOrigin& origin) {
  if (holdsFailure(value)) setTStatus2(status, kMemoryFull, origin);
}

/// The module's growable array. It cannot throw, so a failed allocation, its own or that of an element being copied
/// into it, sets a flag that stays set until the owner reports it.
template <class T>
class tSequence {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  constexpr tSequence() = default;

  /// A copy starts with the source's flag; assignment never takes it over.
  tSequence(const tSequence& other) : failed_(other.failed_) { assign(other); }
  tSequence& operator=(const tSequence& other) {
    if (this != &other) assign(other);
    return *this;
  }

  tSequence(tSequence&& other) noexcept { swap(other); }

  ~tSequence() { release(); }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  bool hasFailed() const { return failed_; }

  T* data() { return elements_; }
  const T* data() const { return elements_; }
  T* begin() { return elements_; }
  const T* begin() const { return elements_; }
  T* end() { return elements_ + size_; }
  const T* end() const { return elements_ + size_; }
  T& operator[](size_t index) { return elements_[index]; }
  const T& operator[](size_t index) const { return elements_[index]; }
  T& front() { return elements_[0]; }
  const T& front() const { return elements_[0]; }
  T& back() { return elements_[size_ - 1]; }
  const T& back() const { return elements_[size_ - 1]; }

  /// Grows the storage to exactly this many elements; false when it could not.
  bool reserve(size_t count) {
    if (count <= capacity_) return true;
    T* block = allocate(count);
    if (block != nullptr) moveInto(block, count);
    return block != nullptr;
  }

  /// False when there was no room; the value may be one of the sequence's own elements.
  bool append(const T& value) { return place(value); }
  bool append(T&& value) { return place(std::move(value)); }

  // The same two for an owner that reports at once. They do nothing under an error.
  void reserve(size_t count, tStatus2& status, const tOrigin& origin) {
    if (status.isFatal()) return;
    reserve(count);
    reportFailure(*this, status, origin);
  }
  void append(T value, tStatus2& status, const tOrigin& origin) {
    if (status.isFatal()) return;
    append(std::move(value));
    reportFailure(*this, status, origin);
  }

  bool insert(const T* position, T value) {
    const size_t index = position - elements_;
    if (!append(std::move(value))) return false;
    for (size_t i = size_ - 1; i > index; --i) std::swap(elements_[i], elements_[i - 1]);
    return true;
  }

  /// New elements are value-initialised, so numbers are zero.
  bool resize(size_t count) {
    if (!reserve(count)) return false;
    truncate(count);
    while (size_ < count) ::new (elements_ + size_++) T();
    return true;
  }

  /// Reuses the storage when it is large enough. When a new block cannot be had the sequence is left empty.
  void assign(std::span<const T> source) {
    if (source.size() > capacity_) {
      release();
      if (!reserve(source.size())) return;
    }
    for (size_t i = 0; i < source.size(); ++i) {
      if (i < size_) {
        elements_[i] = source[i];
        adoptFailure(elements_[i]);
      } else {
        construct(elements_ + size_++, source[i]);
      }
    }
    truncate(source.size());
  }

  /// Closes the gap and keeps the storage; returns the element that now follows it.
  T* erase(T* first, T* last) {
    if (first == last) return first;
    T* target = first;
    for (T* source = last; source != end(); ++source, ++target) {
      *target = std::move(*source);
      adoptFailure(*target);
    }
    truncate(target - elements_);
    return first;
  }
  T* erase(T* position) { return erase(position, position + 1); }

  void removeLast() { truncate(size_ - 1); }

  /// Destroys the elements; storage and flag stay.
  void clear() { truncate(0); }

  void swap(tSequence& other) noexcept {
    std::swap(elements_, other.elements_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(failed_, other.failed_);
  }

  bool operator==(const tSequence& other) const {
    if (size_ != other.size_) return false;
    for (size_t i = 0; i < size_; ++i) {
      if (!(elements_[i] == other.elements_[i])) return false;
    }
    return true;
  }

 private:
  T* allocate(size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    size_t bytes = 0;
    void* block = __builtin_mul_overflow(count, sizeof(T), &bytes)
                      ? nullptr
                      : _memNewUsingCRT(bytes, kContainerAllocation, nullptr);
    if (block == nullptr) failed_ = true;
    return static_cast<T*>(block);
  }

  /// Copies by assignment to a fresh element, so that only a failure of this very copy shows in it.
  void construct(T* slot, const T& value) {
    if constexpr (!std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>) {
      *::new (slot) T() = value;
    } else {
      ::new (slot) T(value);
    }
    adoptFailure(*slot);
  }
  void construct(T* slot, T&& value) { adoptFailure(*::new (slot) T(std::move(value))); }

  void adoptFailure(const T& element) {
    if (holdsFailure(element)) failed_ = true;
  }

  template <class tValue>
  bool place(tValue&& value) {
    if (size_ < capacity_) {
      construct(elements_ + size_, std::forward<tValue>(value));
    } else {
      const size_t count = size_ == 0 ? 1 : 2 * size_;
      T* block = allocate(count);
      if (block == nullptr) return false;
      construct(block + size_, std::forward<tValue>(value));
      moveInto(block, count);
    }
    ++size_;
    return true;
  }

  void moveInto(T* block, size_t count) {
    for (size_t i = 0; i < size_; ++i) {
      construct(block + i, std::move(elements_[i]));
      elements_[i].~T();
    }
    if (elements_ != nullptr) _memDelete(elements_);
    elements_ = block;
    capacity_ = count;
  }

  void truncate(size_t count) {
    for (size_t i = count; i < size_; ++i) elements_[i].~T();
    if (count < size_) size_ = count;
  }

  void release() {
    clear();
    if (elements_ != nullptr) _memDelete(std::exchange(elements_, nullptr));
    capacity_ = 0;
  }

  T* elements_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  bool failed_ = false;
};

namespace detail {
struct tFailureVisitor {
  bool found = false;
  void operator()(const auto&... members) { found = (found || ... || holdsFailure(members)); }
};
}  // namespace detail

template <class T>
bool holdsFailure(const T& value) {
  detail::tFailureVisitor visit;
  if constexpr (std::is_trivially_copyable_v<T>) {
    return false;
  } else if constexpr (requires { value.hasFailed(); }) {
    return value.hasFailed();
  } else if constexpr (requires { T::fields(value, visit); }) {
    T::fields(value, visit);
  }
  return visit.found;
}

}  // namespace nQelPellam100
