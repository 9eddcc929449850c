#pragma once

#include <qel/broker/guid.h>

#include "frame/sequence.h"
#include "frame/sync.h"

namespace nQelPellam100 {

class tAccessoryManager;

/// The accessory managers of the open devices, which it does not own. A chassis has few slots, so a list will do.
class tDeviceGUIDMap {
 public:
  explicit tDeviceGUIDMap(tStatus2& status) : lock_(status) {}

  /// A device that is listed already keeps its first manager.
  void add(const tGUID& deviceGUID, tAccessoryManager* manager, tStatus2& status);
  void remove(const tGUID& deviceGUID, tStatus2& status);
  size_t size(tStatus2& status) const;

  /// Calls `use(manager)` under the map's lock, so that no device can leave meanwhile. kBadState for an unknown one.
  void withManager(const tGUID& deviceGUID, tStatus2& status, auto use) {
    const tLockGuard guard(lock_, status);
    if (const tEntry* entry = guard ? find(deviceGUID) : nullptr) return use(*entry->manager);
    setTStatus2(status, kBadState, {kSource, 125});
  }

 private:
  static constexpr char kSource[] = "tDeviceGUIDMap";

  struct tEntry {
    tGUID deviceGUID;
    tAccessoryManager* manager = nullptr;
  };

  tEntry* find(const tGUID& deviceGUID);

  tSequence<tEntry> entries_;
  tMutex lock_;
};

}  // namespace nQelPellam100
