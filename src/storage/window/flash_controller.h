#pragma once

#include "frame/status_record.h"

namespace nQelPellam100 {

class iEEPROMDevice;

/// The geometry of a flash, and access to it in whole sectors.
class tFlashController {
 public:
  static constexpr u64 kSectorSize = 4096;
  /// What the two conversions answer after a failure.
  static constexpr u64 kNowhere = 0xFFFFFFFF;

  /// The size must be a power of two, and one sector at least.
  tFlashController(u64 size, tStatus& status);
  virtual ~tFlashController() = default;

  // The address is that of a sector's first byte. Writing erases as the part requires.
  virtual void readSector(u64 address, u8* buffer, tStatus& status) = 0;
  virtual void writeSector(u64 address, const u8* buffer, tStatus& status) = 0;

  u64 getSize() const { return size_; }
  u64 getSectorSize() const { return kSectorSize; }
  u64 getSectorCount() const { return size_ / kSectorSize; }

  /// The address just behind the flash is accepted, and gives the sector count.
  u64 addressToSector(u64 address, tStatus& status) const;
  u64 sectorToAddress(u64 sector, tStatus& status) const;

 private:
  u64 size_;
};

/// Reaches the flash through a module's EEPROM device, which it leaves idle after every sector.
class tEEPROMFlashController final : public tFlashController {
 public:
  tEEPROMFlashController(iEEPROMDevice& device, u64 size, tStatus& status)
      : tFlashController(size, status), device_(device) {}

  void readSector(u64 address, u8* buffer, tStatus& status) override;
  void writeSector(u64 address, const u8* buffer, tStatus& status) override;

 private:
  iEEPROMDevice& device_;
};

}  // namespace nQelPellam100
