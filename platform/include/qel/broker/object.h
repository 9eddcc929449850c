#pragma once

#include <qel/status/status2.h>

#include <type_traits>

namespace nQelLisk100 {

class tClass;

/// A class's identity: the address of its class word.
using tClassID = const void* const*;

/// The class word, which holds its own address. The module's symbols are all local, so a library class that is cast
/// to on both sides declares its word `extern template` and leaves the one definition to the library.
template <class T>
struct tClassWord {
  static const void* const ___classID;
};

template <class T>
const void* const tClassWord<T>::___classID = &tClassWord<T>::___classID;

template <class T>
constexpr tClassID classIDOf() {
  static_assert(std::is_same_v<typename T::tIdentity, T>, "the class must derive from tImplements<itself, ...>");
  return &tClassWord<T>::___classID;
}

/// The virtual base of everything that the broker creates or casts.
class tObject {
 public:
  using tIdentity = tObject;

  tObject() = default;
  tObject(const tObject&) = default;
  tObject& operator=(const tObject&) = default;
  virtual ~tObject();

  /// The part of this object that is of the given class, or null. Callers use `objectCast`.
  virtual const void* ___MallowDynamicCast(tClassID id) const;

  /// The most derived class that has an identity.
  virtual tClassID getClassID() const;

  /// That class's registration; null and kClassNotFound when it has none.
  const tClass* getClass(i32& status) const;
};

/// Gives a class its identity and its bases, and with them its casts:
///
///     class tExample : public tImplements<tExample, iFirst, iSecond> { ... };
///
/// The bases' constructors are reached as `tImplements(...)`, in a class template as `tExample::tImplements(...)`.
/// Bases that are not objects themselves may be listed too; casts pass them by.
template <class tSelf, class... tBases>
class tImplements : public virtual tObject, public tBases... {
 public:
  using tIdentity = tSelf;
  using tBases::tBases...;

  const void* ___MallowDynamicCast(tClassID id) const override {
    if (id == classIDOf<tSelf>()) return static_cast<const tSelf*>(this);
    const void* part = nullptr;
    return (... || (part = askBase<tBases>(id))) ? part : tObject::___MallowDynamicCast(id);
  }

  tClassID getClassID() const override { return classIDOf<tSelf>(); }

 private:
  template <class tBase>
  const void* askBase([[maybe_unused]] tClassID id) const {
    if constexpr (std::is_base_of_v<tObject, tBase>) {
      return this->tBase::___MallowDynamicCast(id);
    } else {
      return nullptr;
    }
  }
};

/// Lists a base of `tImplements` as a virtual one.
template <class tBase>
class tVirtual : public virtual tBase {};

/// The object as a T, which may be a base, a derived class or a sibling base; null when it is none or is null.
template <class T>
const T* objectCast(const tObject* object) {
  return object ? static_cast<const T*>(object->___MallowDynamicCast(classIDOf<T>())) : nullptr;
}

template <class T>
T* objectCast(tObject* object) {
  return const_cast<T*>(objectCast<T>(static_cast<const tObject*>(object)));
}

}  // namespace nQelLisk100

extern template struct nQelLisk100::tClassWord<nQelLisk100::tObject>;
