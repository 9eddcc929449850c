#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "frame/namespaces.h"

namespace nQelPellam100 {

/// Room for a module-wide object. A kernel runs no constructors for us, so the object lives only from `construct` to
/// `destroy`, which its row in the table of statics calls at load and at unload.
template <class T>
class tStaticObject {
 public:
  constexpr tStaticObject() = default;
  tStaticObject(const tStaticObject&) = delete;
  tStaticObject& operator=(const tStaticObject&) = delete;

  template <class... tArguments>
  void construct(tArguments&&... arguments) {
    ::new (storage_) T(std::forward<tArguments>(arguments)...);
  }
  void destroy() { (**this).~T(); }

  T& operator*() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  T* operator->() { return &**this; }

 private:
  alignas(T) std::byte storage_[sizeof(T)] = {};
};

}  // namespace nQelPellam100
