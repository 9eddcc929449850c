/*
 * Keeps the managers of the open devices in a list behind one mutex and searches it by GUID; find
 * itself takes no lock, so its callers must hold it.
 */
#include "accessories/events/device_map.h"

namespace nQelPellam100 {

void tDeviceGUIDMap::add(const tGUID& deviceGUID, tAccessoryManager* manager, tStatus2& status) {
  if (!manager) setTStatus2(status, kBadPointer, {kSource, 49});
  const tLockGuard guard(lock_, status);
  // Adding a listed GUID again ends here without an error, and a single remove still takes the
  // device out.
  if (!guard || find(deviceGUID)) return;
  // Only this addition's failure counts: a driver that is refused will not unregister.
  if (!entries_.append({deviceGUID, manager})) setTStatus2(status, kMemoryFull, {kSource, __LINE__});
}

void tDeviceGUIDMap::remove(const tGUID& deviceGUID, tStatus2& status) {
  const tLockGuard guard(lock_, status);
  if (tEntry* entry = guard ? find(deviceGUID) : nullptr) entries_.erase(entry);
}

size_t tDeviceGUIDMap::size(tStatus2& status) const {
  const tLockGuard guard(lock_, status);
  return guard ? entries_.size() : 0;
}

tDeviceGUIDMap::tEntry* tDeviceGUIDMap::find(const tGUID& deviceGUID) {
  for (tEntry& entry : entries_) {
    if (entry.deviceGUID == deviceGUID) return &entry;
  }
  return nullptr;
}

}  // namespace nQelPellam100
