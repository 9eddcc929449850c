#include "drivers/base/resource_list.h"

namespace nQelVarnel100 {

tResourceKey::tResourceKey(tResourceName name, u32 index) : name_(resourceName(name).view()), index_(index) {}

tGeneralIdentifier tResourceKey::identifierOn(const tGUID& device, tStatus2& status) const {
  // One of the module's names is empty when it could not be allocated at load.
  if (name_.empty()) setTStatus2(status, kMemoryFull, {"tStringIdentifier", 129});
  return {device, name_, static_cast<i32>(index_), status};
}

void tResourceList::add(const tResourceKey& key, iResourcePool* resource, tStatus2& status) {
  entries_.append({key, resource}, status, {kSource, __LINE__});
}

void tResourceList::publish(iResourcePool& global, const tGUID& device, tStatus2& status) const {
  for (const tEntry& entry : entries_) {
    if (status.isFatal()) return;
    global.addResource(entry.key.identifierOn(device, status), entry.resource, status);
  }
}

void tResourceList::withdraw(iResourcePool& global, const tGUID& device, tStatus2& status) const {
  if (status.isFatal()) return;
  // Last first, and each on a status of its own, so that one that fails leaves no other published.
  for (size_t index = entries_.size(); index-- > 0;) {
    runMerged(status,
              [&](tStatus2& step) { global.removeResource(entries_[index].key.identifierOn(device, step), step); });
  }
  if (status.getCode() == kResourceNotFoundWarning) releaseStatus2(status);
}

void tResourceList::clear() {
  while (!pools_.empty()) pools_.removeLast();
  // New sequences, since a flag left by a failed allocation would fail the next open too.
  decltype(pools_)().swap(pools_);
  decltype(entries_)().swap(entries_);
}

void withdrawResource(iResourcePool& global, const iResourceIdentifier& identifier, tStatus2& status) {
  global.removeResource(identifier, status);
  if (status.getCode() == kResourceNotFoundWarning) releaseStatus2(status);
}

}  // namespace nQelVarnel100
