#pragma once

#include <qel/broker/class.h>
#include <qel/broker/externalizable.h>
#include <qel/hrt/memory.h>
#include "platform/hosted/status/report.h"

#include <new>

// How the libraries create, cast and delete their own objects, and how the framework creates one of a class it finds
// by name. The module brings its own.
namespace hosted {

using nQelLisk100::tClass;
using nQelLisk100::tClassID;
using nQelLisk100::tObject;

template <class T>
tObject* newInstance(i32& status) {
  if (status < 0) return nullptr;
  void* block = _memNewUsingCRT(sizeof(T), kContainerAllocation, &status);
  return block ? ::new (block) T() : nullptr;
}

void deleteObjectInstance(tObject* object, i32& status);

/// Deletes an object through its class whatever the status holds, and merges the outcome.
void discardInstance(tObject* object, i32& status);

/// A new instance of the class as a T; an object that is none is discarded with kBadCast.
void* newInstanceAs(const tClass* objectClass, tClassID expected, i32& status);

template <class T>
T* newInstanceAs(const tClass* objectClass, i32& status) {
  return static_cast<T*>(newInstanceAs(objectClass, nQelLisk100::classIDOf<T>(), status));
}

template <class T>
T* cloneObject(const T& source, i32& status) {
  T* copy = newInstanceAs<T>(tClass::forID(nQelLisk100::classIDOf<T>(), status), status);
  if (copy) *copy = source;
  return copy;
}

/// Null and kBadCast when the object is no T.
template <class T, class tSource>
auto* checkedCast(tSource* object, tStatus2& status) {
  auto* part = nQelLisk100::objectCast<T>(object);
  if (!part) hosted::setWord(status.word(), kBadCast);
  return part;
}

}  // namespace hosted
