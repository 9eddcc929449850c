/*
 * Maintains the process-wide directory from identifiers to leaf pools. addResource stores a clone
 * of the identifier beside a borrowed pointer to the pool, reserveResource and releaseResource
 * look the pool up with find and pass the call on, and removeResource drops entries. One mutex
 * guards the entries and the change log. It stays locked during the calls into a leaf, so a leaf
 * must not call back into the global pool on the same thread. The owner of a leaf has to remove it
 * here before destroying it.
 */
#include "platform/hosted/resources/global_pool.h"
#include "platform/hosted/status/report.h"

#include <qel/resources/resource_pool.h>
#include "platform/hosted/broker/instances.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

template struct nQelLisk100::tClassWord<nQelRokkel100::tResourcePool>;

namespace nQelRokkel100 {
namespace {

// The class is compared as well, since equalTo follows each class's own rule and might accept
// another class; replacing or removing an entry needs an exact match.
bool isSame(const iResourceIdentifier& stored, const iResourceIdentifier& identifier) {
  return stored.getClassID() == identifier.getClassID() && stored.equalTo(&identifier);
}

// A device's entries are the general identifiers that carry its GUID, and whatever else equals the
// device identifier itself.
bool belongsTo(const iResourceIdentifier& stored, const tGUIDIdentifier& device) {
  const auto* general = objectCast<tGeneralIdentifier>(&stored);
  return general ? general->getGUID() == device.getGUID() : stored.equalTo(&device);
}

/// A name that was lost in a copy must not be taken for the name of another resource.
void checkIntact(const iResourceIdentifier& identifier, tStatus2& status) {
  const auto* general = objectCast<tGeneralIdentifier>(&identifier);
  if (general && general->hasFailed()) hosted::report(status, kMemoryFull);
}

hosted::tPoolChange changeOf(bool added, const iResourceIdentifier& identifier) {
  if (const auto* general = objectCast<tGeneralIdentifier>(&identifier)) {
    const tString& name = general->getName();
    return {added, general->getGUID(), std::string(name.view()) + " " + std::to_string(general->getNumber())};
  }
  if (const auto* device = objectCast<tGUIDIdentifier>(&identifier)) return {added, device->getGUID(), "device"};
  return {added, {}, "other"};
}

iResourceIdentifier& forLeaf(iResourceIdentifier& identifier) {
  // Identifiers can be chained: this one finds the leaf, and the next, if there is one, is what
  // the leaf gets to see.
  iResourceIdentifier* next = identifier.getNextIdentifier();
  return next ? *next : identifier;
}

class tGlobalPool final : public tResourcePool {
 public:
  void addResource(const iResourceIdentifier& identifier, iResourcePool* resource, tStatus2& status) override {
    if (!resource) hosted::report(status, kBadPointer);
    if (status.isFatal()) return;
    // Cloned before anything is changed, so that a failed copy leaves an older entry for the same
    // identifier in place.
    auto* copy = objectCast<iResourceIdentifier>(identifier.clone(status.word()));
    if (!copy) return;
    const std::scoped_lock lock(mutex_);
    record(changeOf(true, identifier));
    removeIf([&](const iResourceIdentifier& stored) { return isSame(stored, identifier); });
    entries_.push_back({copy, resource});
  }

  void removeResource(const iResourceIdentifier& identifier, tStatus2& status) override {
    checkIntact(identifier, status);
    if (status.isFatal()) return;
    const auto* device = objectCast<tGUIDIdentifier>(&identifier);
    const std::scoped_lock lock(mutex_);
    record(changeOf(false, identifier));
    // A device identifier clears all entries of its device: with A "ai" 0, A "ai" 1 and A itself
    // stored, removing A takes all three. Another identifier takes only its exact match.
    const size_t removed = removeIf([&](const iResourceIdentifier& stored) {
      return device ? belongsTo(stored, *device) : isSame(stored, identifier);
    });
    if (removed == 0) hosted::report(status, kResourceNotFoundWarning);
  }

  iResourcePool* reserveResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) override {
    const std::scoped_lock lock(mutex_);
    iResourcePool* leaf = find(identifier, status);
    return leaf ? leaf->reserveResource(forLeaf(identifier), task, status) : nullptr;
  }

  void releaseResource(iResourceIdentifier& identifier, iRuntimeFacade* task, tStatus2& status) override {
    const std::scoped_lock lock(mutex_);
    if (iResourcePool* leaf = find(identifier, status)) leaf->releaseResource(forLeaf(identifier), task, status);
  }

  bool isEmpty(tStatus2&) const override { return size() == 0; }

  size_t size() const {
    const std::scoped_lock lock(mutex_);
    return entries_.size();
  }

  std::vector<hosted::tPoolChange> changes() const {
    const std::scoped_lock lock(mutex_);
    return {changes_.begin(), changes_.end()};
  }

  void forgetChanges() {
    const std::scoped_lock lock(mutex_);
    changes_.clear();
  }

 private:
  // An entry that is left when the process ends is not deleted: its identifier's class may be gone by then.
  struct tEntry {
    iResourceIdentifier* identifier;
    iResourcePool* resource;
  };

  iResourcePool* find(const iResourceIdentifier& identifier, tStatus2& status) const {
    checkIntact(identifier, status);
    if (status.isFatal()) return nullptr;
    iResourcePool* general = nullptr;
    for (const tEntry& entry : entries_) {
      if (!entry.identifier->equalTo(&identifier)) continue;
      // A matching entry of another class wins at once, wherever it stands; a general one is only
      // the fallback until the loop has seen the rest.
      if (!objectCast<tGeneralIdentifier>(entry.identifier)) return entry.resource;
      general = entry.resource;
    }
    if (!general) hosted::report(status, kResourceNotFound);
    return general;
  }

  // A sweep opens devices thousands of times.
  void record(hosted::tPoolChange change) {
    // Drops the oldest change once 4096 are kept, so the log stays bounded. The caller holds the
    // lock.
    if (changes_.size() == kKeptChanges) changes_.pop_front();
    changes_.push_back(std::move(change));
  }

  template <class tMatch>
  size_t removeIf(tMatch matches) {
    return std::erase_if(entries_, [&](const tEntry& entry) {
      if (!matches(*entry.identifier)) return false;
      // erase_if applies the predicate once to each entry, so no clone is deleted twice. The
      // status is local: a failed deletion does not reach the caller.
      i32 status = kSuccess;
      hosted::deleteObjectInstance(entry.identifier, status);
      return true;
    });
  }

  static constexpr size_t kKeptChanges = 4096;

  mutable std::mutex mutex_;
  std::vector<tEntry> entries_;
  std::deque<hosted::tPoolChange> changes_;
};

tGlobalPool globalPool;

}  // namespace

tResourcePool* tResourcePool::instance(tStatus2& status) { return status.isFatal() ? nullptr : &globalPool; }

}  // namespace nQelRokkel100

std::size_t hosted::publishedResourceCount() { return nQelRokkel100::globalPool.size(); }
std::vector<hosted::tPoolChange> hosted::poolChanges() { return nQelRokkel100::globalPool.changes(); }
void hosted::forgetPoolChanges() { nQelRokkel100::globalPool.forgetChanges(); }
