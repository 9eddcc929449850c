#pragma once

#include "drivers/pools/primitive_pools.h"
#include "frame/owned.h"
#include "frame/resource_names.h"
#include "frame/sequence.h"

namespace nQelVarnel100 {

/// What a resource is called within its device: one of the module's names or one of a library's, and an index.
class tResourceKey {
 public:
  tResourceKey(tResourceName name, u32 index = 0);
  tResourceKey(const char* libraryName, u32 index = 0) : name_(libraryName), index_(index) {}

  tGeneralIdentifier identifierOn(const tGUID& device, tStatus2& status) const;

 private:
  std::string_view name_;
  u32 index_;
};

/// A device's resources in the order of their publication. It owns the pools that it makes or is handed, and deletes
/// them last to first. An operation that answers a pool answers null exactly when the status holds an error.
class tResourceList {
 public:
  tResourceList() = default;
  tResourceList(const tResourceList&) = delete;
  tResourceList& operator=(const tResourceList&) = delete;
  ~tResourceList() { clear(); }

  /// Lists a resource that stays its owner's.
  void add(const tResourceKey& key, iResourcePool* resource, tStatus2& status);

  /// Owns a pool without listing it: a part of an interchangeable pool, or one that is listed later.
  template <class tPool>
  tPool* keep(tOwned<tPool> pool, tStatus2& status) {
    tPool* const kept = pool.get();
    pools_.reserve(pools_.size() + 1, status, {kSource, __LINE__});
    if (status.isFatal()) return nullptr;
    pools_.append(std::move(pool));
    return kept;
  }

  /// Makes, owns and lists a pool.
  template <class tPool, class... tArguments>
  tPool* addPool(const tResourceKey& key, tStatus2& status, tArguments&&... arguments) {
    tPool* const pool = keep(make<tPool>(status, std::forward<tArguments>(arguments)...), status);
    add(key, pool, status);
    return status.isFatal() ? nullptr : pool;
  }

  // The primitive's type must be the very one that its supervisor reserves.
  template <class tPrimitive>
  void addExclusive(const tResourceKey& key, tPrimitive* primitive, tStatus2& status) {
    addPool<tExclusiveResourcePool<tPrimitive>>(key, status, primitive);
  }

  template <class tPrimitive>
  void addUnreserved(const tResourceKey& key, tPrimitive* primitive, tStatus2& status) {
    addPool<tUnreservedResourcePool<tPrimitive>>(key, status, primitive);
  }

  void publish(iResourcePool& global, const tGUID& device, tStatus2& status) const;
  /// Takes back these entries alone, last first; all are tried. One that is gone already is no failure.
  void withdraw(iResourcePool& global, const tGUID& device, tStatus2& status) const;
  /// Only once nothing of it is published.
  void clear();

 private:
  static constexpr char kSource[] = "tResourceList";

  struct tEntry {
    tResourceKey key;
    iResourcePool* resource;
  };

  tSequence<tEntry> entries_;
  tSequence<tOwned<iResourcePool>> pools_;
};

/// Removes an entry of the global pool, if it is there.
void withdrawResource(iResourcePool& global, const iResourceIdentifier& identifier, tStatus2& status);

}  // namespace nQelVarnel100
