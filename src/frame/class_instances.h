#pragma once

#include <qel/broker/class.h>
#include <qel/hrt/memory.h>

#include <new>

#include "frame/namespaces.h"
#include "frame/status.h"

// The module's half of class registration: the callbacks through which the broker creates and deletes the module's
// objects, and the creation, cast and clone steps built on them.
namespace nQelPellam100 {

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

/// The cast of an object that has to be a T: where it gives null, it also reports kBadCast, without an origin.
template <class T, class tSource>
auto* checkedCast(tSource* object, i32& status) {
  auto* part = objectCast<T>(object);
  if (!part) setStatusWord(status, kBadCast);
  return part;
}

template <class T, class tSource>
auto* checkedCast(tSource* object, tStatus2& status) {
  return checkedCast<T>(object, status.word());
}

}  // namespace nQelPellam100
