#pragma once

#include "frame/status_view.h"
#include "storage/dirty_map.h"
#include "storage/eeprom_device.h"

namespace nQelPellam100 {

/// What a cache flushes to.
class iMemoryDevice {
 public:
  virtual ~iMemoryDevice() = default;
  virtual void writeToDevice(tConstBytes bytes, u32 address, tStatusView status) = 0;
};

/// The copy of a small EEPROM, zeroed and clean at first. Only a byte that changes becomes dirty, and only dirty bytes
/// are flushed. Ranges include both ends; one that is reversed or leaves the cache is kBadOffset.
class tMemoryCache {
 public:
  static constexpr u32 kSize = 2048;

  explicit tMemoryCache(tStatusView status);

  u8 readByte(u32 address, tStatusView status) const;
  void readRange(u32 first, u32 last, u8* buffer, tStatusView status) const;
  void writeByte(u32 address, u8 value, tStatusView status);
  void writeRange(u32 first, u32 last, const u8* buffer, tStatusView status);

  /// One byte at a time, in address order. After a failure all of them stay dirty.
  void flushRange(iMemoryDevice& device, u32 first, u32 last, tStatusView status);
  void markClean(u32 first, u32 last, tStatusView status);

  /// The check that every operation begins with.
  bool checkRange(u32 first, u32 last, tStatusView status) const;

 private:
  bool checkTransfer(u32 first, u32 last, const u8* buffer, tStatusView status) const;

  tSequence<u8> store_;
  tDirtyMap dirty_;
  bool allocated_;
};

}  // namespace nQelPellam100
