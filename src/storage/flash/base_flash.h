#pragma once

#include <optional>

#include "storage/dirty_map.h"
#include "storage/eeprom_device.h"
#include "storage/flash/cached_region.h"

namespace nQelPellam100 {

/// A flash without its hardware: a RAM image of the cached regions, each committed so that a power cut leaves its old
/// data or its new, and plain access to everything else. The byte order is ignored.
class tBaseKRX9FlashEEPROM : public iEEPROMDevice {
 public:
  static constexpr u32 kSectorSize = 4096;

  struct tCopyHeader {
    u32 length;
    u32 counter;
  };

  /// At an image address, drops the pending changes of the range first.
  void readBytes(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) override;
  /// At an image address, commits the regions that it touches; at a flash address, rewrites whole sectors.
  void writeBytes(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) override;
  // The address is an offset into the image, whatever its top bit.
  void readValue(u32 address, tBytes bytes, u32 byteOrder, tStatus2& status) override;
  void writeValue(u32 address, tConstBytes bytes, u32 byteOrder, tStatus2& status) override;
  void refresh(tStatus2& status) override;
  /// After a failure the changes stay pending.
  void commit(tStatus2& status) override;
  void reload(tStatus2& status) override;

  bool isSimulated() const { return simulated_; }
  u32 getImageSize() const { return static_cast<u32>(image_.size()); }
  std::span<const tCachedRegion> getRegions() const { return regions_; }

  /// A copy that would reach past the end of the part is not valid either; the part would wrap round onto other data.
  bool isCopyValid(u32 copy, u32 length, tStatus2& status);
  /// Checks a copy by its own length word; nothing if it is not valid.
  std::optional<tCopyHeader> readCopyHeader(u32 copy, tStatus2& status);

 protected:
  tBaseKRX9FlashEEPROM(u32 flashSize, bool simulated) : simulated_(simulated), flashSize_(flashSize) {}

  virtual u8 readByte(u32 address, tStatus2& status) = 0;
  virtual void writeByte(u32 address, u8 value, tStatus2& status) = 0;
  /// The sector that holds the address.
  virtual void eraseSector(u32 address, tStatus2& status) = 0;
  /// Into erased flash, byte by byte.
  virtual void programBytes(u32 address, tConstBytes bytes, tStatus2& status);

  static constexpr u32 sectorOf(u32 address) { return address - address % kSectorSize; }

  /// Allocates the image and fills it from the regions; without success there is no image. `source` is the file word
  /// for the warning of the region at `separatelyReported`.
  void loadImage(u32 size, u32 separatelyReported, const char* source, tStatus2& status);

  const bool simulated_;
  const u32 flashSize_;
  tRegionList regions_;

 private:
  /// The copy to read, and the one to overwrite next.
  struct tCopies {
    u32 current;
    u32 target;
  };
  struct tTarget {
    u32 copy;
    u32 newestCounter;
  };

  bool isInFlash(u64 address, u64 length, tStatus2& status) const;
  /// Whether a copy of this much data starts far enough from the end of the part.
  bool hasRoomForCopy(u32 copy, u32 length) const;
  bool isInImage(u32 offset, u64 length, tStatus2& status) const;
  std::span<const tCachedRegion> findRegions(u32 offset, u32 length) const;
  tBytes imageBytes(u32 first, u32 end) { return {image_.data() + first, end - first}; }

  void readFlash(u64 address, tBytes bytes, tStatus2& status);
  u32 readCounter(u32 copy, u32 length, tStatus2& status);
  void rewriteSectors(u32 address, tConstBytes bytes, tStatus2& status);
  void writeU16(u32 address, u16 value, tStatus2& status);

  tCopies compareCopies(const tCachedRegion& region, tStatus2& status);
  u32 selectCurrentCopy(const tCachedRegion& region, tStatus2& status);
  tTarget selectTargetCopy(const tCachedRegion& region, tStatus2& status);
  void commitRegion(const tCachedRegion& region, tStatus2& status);
  void loadRegion(const tCachedRegion& region, bool separatelyReported, const char* source, tStatus2& status);

  enum class tRestore { kChanged, kAll };
  /// The image from `first` up to `end`, out of the given copy of the region that holds it.
  void restore(const tCachedRegion& region, u32 copy, u32 first, u32 end, tRestore which, tStatus2& status);
  void restoreRegions(tRestore which, tStatus2& status);

  tSequence<u8> image_;
  tDirtyMap changed_;
};

}  // namespace nQelPellam100
