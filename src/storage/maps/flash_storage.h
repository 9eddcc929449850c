#pragma once

#include <array>

#include "storage/maps/storage_map.h"
#include "storage/window/flash_window_bundle.h"

namespace nQelPellam100 {

class tRegiMarshal;

/// A module's flash as its tools see it: one memory, and a storage map over each sector that holds a record.
class tFlashStorage {
 public:
  enum class tLayout { k8535, kNextGenVibrex };

  /// Builds the window, then the maps in order, and publishes each as it comes. It stops at the first failure.
  void build(tLayout layout, iEEPROMDevice& device, tRegiMarshal& server, tStatus2& status);

  // Teardown, in either order. The server must serve no request from the first of them until it has been cleared.
  void releaseWindow() { bundle_.teardown(); }
  void deleteMaps() { maps_ = {}; }

 private:
  static constexpr size_t kMostSections = 7;

  tFlashWindowBundle bundle_;
  std::array<tOwned<tStorageMap>, kMostSections> maps_;
};

}  // namespace nQelPellam100
