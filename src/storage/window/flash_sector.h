#pragma once

#include "frame/portable/byte_vector.h"
#include "storage/window/device_window.h"
#include "storage/window/flash_controller.h"

namespace nQelPellam100 {

/// The cache of one sector; addresses count from its first byte. A commit writes the whole sector, but of the pending
/// changes only those in its range.
class tFlashSector final : public iDeviceWindow {
 public:
  /// Reads the sector. After a failure the object is good only for destruction.
  tFlashSector(u64 sectorAddress, tFlashController& controller, tStatus& status);

  void read(u64 offset, u64 length, void* destination, tStatus& status) override;
  void write(const void* source, u64 offset, u64 length, tStatus& status) override;
  void commit(u64 offset, u64 length, bool force, tStatus& status) override;
  void readThrough(u64 offset, u64 length, void* destination, tStatus& status) override;
  void writeThrough(const void* source, u64 offset, u64 length, bool force, tStatus& status) override;
  void reload(u64 offset, u64 length, tStatus& status) override;
  u64 getSize() const override { return controller_.getSectorSize(); }

 private:
  bool admit(u64 offset, u64 length, tStatus& status) const;

  tFlashController& controller_;
  u64 sectorAddress_;
  tByteVector working_;   // what reads return and writes change
  tByteVector image_;     // what was last read from the flash, or written to it
  bool damaged_ = false;  // the last write failed, so the flash may not hold the image: even no change needs a write
};

}  // namespace nQelPellam100
