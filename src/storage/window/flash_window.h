#pragma once

#include <span>

#include "frame/kernel_locks.h"
#include "frame/owned.h"
#include "frame/portable/pool.h"
#include "storage/window/device_window.h"

namespace nQelPellam100 {

class tFlashController;
class tFlashSector;

/// A whole flash as byte-addressable memory. A sector is cached from its first use on. Each operation is atomic towards
/// the others; one that fails leaves the sectors before the failure done.
class tFlashWindow final : public iDeviceWindow {
 public:
  /// After a failure the object is good only for destruction.
  tFlashWindow(tFlashController& controller, tStatus& status);
  ~tFlashWindow() override;

  void read(u64 address, u64 length, void* destination, tStatus& status) override;
  void write(const void* source, u64 address, u64 length, tStatus& status) override;
  void commit(u64 address, u64 length, bool force, tStatus& status) override;
  void readThrough(u64 address, u64 length, void* destination, tStatus& status) override;
  void writeThrough(const void* source, u64 address, u64 length, bool force, tStatus& status) override;
  void reload(u64 address, u64 length, tStatus& status) override;
  u64 getSize() const override;

 private:
  struct tChunk;

  void checkRange(u64 address, u64 length, tStatus& status) const;
  void checkTransfer(u64 address, u64 length, const void* buffer, tStatus& status) const;
  tFlashSector* getSector(u64 number, tStatus& status);
  template <class tAction>
  void walk(u64 address, u64 length, tStatus& status, tAction action, bool cachedOnly = false);

  tFlashController& controller_;
  tKernelMutex mutex_;  // taken before any lock of the device below
  tPoolBlock<std::byte> table_;
  std::span<tOwned<tFlashSector>> sectors_;  // lies in the table
};

}  // namespace nQelPellam100
