#pragma once

#include <qel/broker/object.h>
#include <qel/hrt/memory.h>

#include <new>
#include <string_view>

namespace nQelLisk100 {

/// A registered class. Its instances live in memory of the platform allocator.
class tClass {
 public:
  using tCreate = tObject* (*)(i32& status);
  using tDelete = void (*)(tObject* object, i32& status);

  tClass(const tClass&) = delete;
  tClass& operator=(const tClass&) = delete;

  // Null and kClassNotFound when there is no such registration; the newest wins when there are several.
  static const tClass* forName(std::string_view name, i32& status);
  static const tClass* forID(tClassID id, i32& status);

  tObject* newInstance(i32& status) const { return create_(status); }
  void deleteInstance(tObject* object, i32& status) const { delete_(object, status); }
  tClassID getClassID() const { return id_; }

 protected:
  tClass(tCreate create, tDelete destroy, tClassID id) : create_(create), delete_(destroy), id_(id) {}
  ~tClass() = default;

 private:
  tCreate create_;
  tDelete delete_;
  tClassID id_;
};

/// Keeps a class registered for as long as it exists. The broker copies the name.
class tClassImplementation : public tClass {
 public:
  tClassImplementation(std::string_view name, tCreate create, tDelete destroy, tClassID id);
  ~tClassImplementation();
};

/// The creation callback of a concrete class.
template <class T, u32 kAllocationFlags = kContainerAllocation>
tObject* newInstance(i32& status) {
  if (status < 0) return nullptr;
  void* block = _memNewUsingCRT(sizeof(T), kAllocationFlags, &status);
  return block ? ::new (block) T() : nullptr;
}

/// The deletion callback of every concrete class. Like any operation, it does nothing when handed an error.
void deleteObjectInstance(tObject* object, i32& status);

// The callbacks of an abstract class, which only report kAbstractClass.
tObject* createAbstractInstanceStub(i32& status);
void deleteAbstractInstanceStub(tObject* object, i32& status);

/// Deletes an object through its class whatever the status holds, and merges the outcome.
void discardInstance(tObject* object, i32& status);

/// Creates an instance of the class and answers its part of class `expected`. An object that has none is discarded
/// with kBadCast. The class may be null when the status holds the error of a failed look-up.
void* newInstanceAs(const tClass* objectClass, tClassID expected, i32& status);

template <class T>
T* newInstanceAs(const tClass* objectClass, i32& status) {
  return static_cast<T*>(newInstanceAs(objectClass, classIDOf<T>(), status));
}

/// The body of `clone`: a new instance of the registered class, assigned from the source.
template <class T>
T* cloneObject(const T& source, i32& status) {
  T* copy = newInstanceAs<T>(tClass::forID(classIDOf<T>(), status), status);
  if (copy) *copy = source;
  return copy;
}

}  // namespace nQelLisk100
