#pragma once

#include "frame/status_record.h"

namespace nQelPellam100 {

/// Bytes of a device behind a write-back cache.
class iDeviceWindow {
 public:
  virtual ~iDeviceWindow() = default;

  /// These two touch only the cache.
  virtual void read(u64 address, u64 length, void* destination, tStatus& status) = 0;
  virtual void write(const void* source, u64 address, u64 length, tStatus& status) = 0;

  /// Writes the range's pending changes to the device; with `force`, writes even if there are none.
  virtual void commit(u64 address, u64 length, bool force, tStatus& status) = 0;

  /// Reload and read; write and commit.
  virtual void readThrough(u64 address, u64 length, void* destination, tStatus& status) = 0;
  virtual void writeThrough(const void* source, u64 address, u64 length, bool force, tStatus& status) = 0;

  /// Drops the range's pending changes and reads it from the device again.
  virtual void reload(u64 address, u64 length, tStatus& status) = 0;

  virtual u64 getSize() const = 0;
};

/// Whether a range ends at or before `limit`, even if its end would overflow.
constexpr bool fitsWithin(u64 start, u64 length, u64 limit) { return start <= limit && length <= limit - start; }

}  // namespace nQelPellam100
