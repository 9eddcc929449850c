#pragma once

#include "frame/status_record.h"

namespace nQelPellam100 {

/// What the register-access server needs of a storage map: untyped access to its fields, by key.
class iRegStorageMap {
 public:
  virtual ~iRegStorageMap() = default;

  virtual const char* getCurrentVersion() const = 0;
  virtual const char* getOldestCompatibleVersion() const = 0;

  /// Makes the changes durable.
  virtual void commit(bool force, tStatus& status) = 0;

  /// The number of the field's elements.
  virtual u64 getFieldCount(u32 key, tStatus& status) = 0;
  virtual u64 getFieldElementSize(u32 key, tStatus& status) = 0;

  // Count and element size come from user mode: the buffer can be trusted only once both match the field.
  virtual void writeFieldBytes(u32 key, u64 index, u64 count, const void* source, u64 elementSize, tStatus& status) = 0;
  virtual void readFieldBytes(u32 key, u64 index, u64 count, void* destination, u64 elementSize, tStatus& status) = 0;
};

}  // namespace nQelPellam100
