/*
 * Keeps the process-wide registry of classes, which class objects enter in their constructor and
 * leave in their destructor, and reports both events to a watcher. Lookups by name or ID go
 * through one search. The hosted functions at the end create and destroy instances through a
 * class, passing a status word along in which a negative value means failure.
 */
#include <qel/broker/class.h>
#include "platform/hosted/status/report.h"

#include <algorithm>
#include <mutex>

#include "platform/hosted/broker/instances.h"
#include "platform/hosted/broker/registry.h"
#include "platform/hosted/kernel/verifier.h"

namespace nQelLisk100 {
namespace {

struct tRegistration {
  std::string name;
  const tClass* objectClass;
};

struct tRegistry {
  std::mutex mutex;
  std::vector<tRegistration> registrations;
  hosted::tClassWatcher watcher;
};

// Built on first use, because the libraries register their own classes while they load.
tRegistry& registry() {
  static tRegistry instance;
  return instance;
}

template <class tMatch>
const tClass* findNewest(i32& status, tMatch matches) {
  // A status that has already failed is left as it is, and nothing is searched.
  if (status < 0) return nullptr;
  const std::scoped_lock lock(registry().mutex);
  const auto& all = registry().registrations;
  // Searches backwards, so a later registration hides an earlier one with the same name or ID
  // until it is destroyed.
  const auto found = std::find_if(all.rbegin(), all.rend(), matches);
  if (found != all.rend()) return found->objectClass;
  hosted::setWord(status, kClassNotFound);
  return nullptr;
}

}  // namespace

const tClass* tClass::forName(std::string_view name, i32& status) {
  return findNewest(status, [&](const tRegistration& entry) { return entry.name == name; });
}

const tClass* tClass::forID(tClassID id, i32& status) {
  return findNewest(status, [&](const tRegistration& entry) { return entry.objectClass->getClassID() == id; });
}

tClassImplementation::tClassImplementation(std::string_view name, tCreate create, tDelete destroy, tClassID id)
    : tClass(create, destroy, id) {
  std::unique_lock lock(registry().mutex);
  registry().registrations.push_back({std::string(name), this});
  // The watcher is copied and called after the unlock, because the mutex is not recursive: a
  // watcher that looked up a class under the lock would deadlock.
  const hosted::tClassWatcher watcher = registry().watcher;
  lock.unlock();
  if (watcher) watcher(std::string(name), true);
}

tClassImplementation::~tClassImplementation() {
  std::unique_lock lock(registry().mutex);
  auto& all = registry().registrations;
  // Matched by address, since several classes may share a name.
  const auto found = std::ranges::find(all, this, &tRegistration::objectClass);
  if (found == all.end()) return;
  // Taken out before the erase destroys the entry; the watcher still needs it.
  const std::string name = std::move(found->name);
  all.erase(found);
  const hosted::tClassWatcher watcher = registry().watcher;
  lock.unlock();
  if (watcher) watcher(name, false);
}

// Drops the watcher alone; the classes stay registered.
const hosted::tResetHook forgetWatcher([] {
  const std::scoped_lock lock(registry().mutex);
  registry().watcher = nullptr;
});

}  // namespace nQelLisk100

std::vector<std::string> hosted::registeredClassNames() {
  auto& registry = nQelLisk100::registry();
  const std::scoped_lock lock(registry.mutex);
  std::vector<std::string> names;
  names.reserve(registry.registrations.size());
  for (const auto& entry : registry.registrations) names.push_back(entry.name);
  return names;
}

void hosted::watchClasses(tClassWatcher watcher) {
  auto& registry = nQelLisk100::registry();
  const std::scoped_lock lock(registry.mutex);
  registry.watcher = std::move(watcher);
}

void hosted::deleteObjectInstance(tObject* object, i32& status) {
  if (status < 0 || !object) return;
  // Finds the start of the complete object, which may differ from the address of its tObject part.
  // This must precede the destructor, after which the dynamic type is gone.
  void* block = dynamic_cast<void*>(object);
  object->~tObject();
  _memDelete(block);
}

void hosted::discardInstance(tObject* object, i32& status) {
  if (!object) return;
  // The object has to go even if the caller's status has failed, and deleteObjectInstance(), for
  // one, does nothing on a failed status. Hence the cleanup runs on a word of its own.
  i32 own = kSuccess;
  if (const tClass* objectClass = object->getClass(own)) objectClass->deleteInstance(object, own);
  hosted::setWord(status, own);
}

void* hosted::newInstanceAs(const tClass* objectClass, tClassID expected, i32& status) {
  if (!objectClass) hosted::setWord(status, kClassNotFound);
  if (status < 0) return nullptr;
  tObject* object = objectClass->newInstance(status);
  // An object that comes with a failed status counts as a failure too and is discarded below. On
  // success the caller gets the part for the expected ID, which need not have the object's own
  // address.
  const void* part = object && status >= 0 ? object->___MallowDynamicCast(expected) : nullptr;
  if (!part) {
    hosted::setWord(status, kBadCast);
    discardInstance(object, status);
  }
  return const_cast<void*>(part);
}
