/*
 * Deletes objects through their broker classes and creates them with a cast to an expected part.
 * When creation or the cast yields no part, newInstanceAs passes the object to discardInstance.
 */
#include "frame/class_instances.h"

namespace nQelPellam100 {

void deleteObjectInstance(tObject* object, i32& status) {
  if (status < 0 || !object) return;
  // Finds the start of the most derived object, where the block begins; this has to come before
  // the destructor ends the object's life.
  void* block = dynamic_cast<void*>(object);
  object->~tObject();
  _memDelete(block);
}

tObject* createAbstractInstanceStub(i32& status) {
  setStatusWord(status, kAbstractClass);
  return nullptr;
}

void deleteAbstractInstanceStub(tObject*, i32& status) { setStatusWord(status, kAbstractClass); }

void discardInstance(tObject* object, i32& status) {
  if (!object) return;
  // A fresh status, because deletion callbacks do nothing when handed an error.
  i32 own = kSuccess;
  if (const tClass* objectClass = object->getClass(own)) objectClass->deleteInstance(object, own);
  setStatusWord(status, own);
}

void* newInstanceAs(const tClass* objectClass, tClassID expected, i32& status) {
  if (!objectClass) setStatusWord(status, kClassNotFound);
  if (status < 0) return nullptr;
  tObject* object = objectClass->newInstance(status);
  const void* part = object && status >= 0 ? object->___MallowDynamicCast(expected) : nullptr;
  if (!part) {
    setStatusWord(status, kBadCast);
    discardInstance(object, status);
  }
  return const_cast<void*>(part);
}

}  // namespace nQelPellam100
