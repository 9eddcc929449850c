#pragma once

#include <qel/hrt/memory.h>

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "frame/status.h"

namespace nQelPellam100 {

/// Destroys an object that `make` created, through any base with a virtual destructor, and frees its block.
struct tPlatformDelete {
  template <class T>
  void operator()(T* object) const {
    static_assert(!std::is_abstract_v<T> || std::has_virtual_destructor_v<T>);
    const void* block = object;
    // This one form of dynamic_cast needs no type information.
    if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<const void*>(object);
    std::destroy_at(object);
    _memDelete(const_cast<void*>(block));
  }
};

/// An owning pointer. Given the object that it holds already, `reset` keeps it, so that storing a member again cannot
/// delete it under its owner.
template <class T, class tDeleter>
class tOwning : public std::unique_ptr<T, tDeleter> {
  using tBase = std::unique_ptr<T, tDeleter>;

 public:
  using tBase::tBase;
  using tBase::operator=;

  void reset(typename tBase::pointer object = nullptr) noexcept {
    if (object != this->get()) tBase::reset(object);
  }
};

/// The module's one owning pointer.
template <class T>
using tOwned = tOwning<T, tPlatformDelete>;

/// Creates an object in platform memory whatever any status holds; null when there is none.
template <class T, class... tArguments>
[[nodiscard]] tOwned<T> tryMake(tArguments&&... arguments) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  void* block = _memNewUsingCRT(sizeof(T), kObjectAllocation, nullptr);
  return tOwned<T>(block ? ::new (block) T(std::forward<tArguments>(arguments)...) : nullptr);
}

/// Creates an object in platform memory. The result is null exactly when the status ends up holding an error: one
/// that it held already, kMemoryFull, or one that a constructor given the same status reported.
template <class T, class... tArguments>
[[nodiscard]] tOwned<T> make(tStatus2& status, tArguments&&... arguments) {
  if (status.isFatal()) return nullptr;
  tOwned<T> object = tryMake<T>(std::forward<tArguments>(arguments)...);
  if (!object) setStatusCode(status, kMemoryFull);
  if (status.isFatal()) return nullptr;
  return object;
}

}  // namespace nQelPellam100
