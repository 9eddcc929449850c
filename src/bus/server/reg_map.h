#pragma once

#include <span>

#include "frame/status.h"

namespace nQelPellam100 {

/// A register map as the register-access server drives it. Set and get work on the cache; write and read go through to
/// the hardware. Identifiers are the map's own, except where noted.
class iRegMap {
 public:
  static constexpr size_t kMostFields = 64;
  using tFieldKinds = std::span<u8, kMostFields>;
  using tFieldMasks = std::span<u64, kMostFields>;

  virtual ~iRegMap() = default;

  // The operations that end in At address one element of an array. They and getFieldLayout report
  // kMapOperationNotSupported unless a map overrides them.
  virtual void flushRegister(u32 id, tStatus2& status, bool force) = 0;
  virtual void flushAll(u32 force, tStatus2& status) = 0;
  virtual void markAllDirty(tStatus2& status) = 0;
  virtual void setField(u32 id, u32 value, tStatus2& status) = 0;
  virtual void setFieldAt(u32 id, u64 index, u64 value, tStatus2& status);
  virtual void writeField(u32 id, u32 value, tStatus2& status, bool force) = 0;
  virtual void writeFieldAt(u32 id, u64 index, u64 value, tStatus2& status, bool force);
  virtual u32 getField(u32 id, tStatus2& status) = 0;
  virtual u64 getFieldAt(u32 id, u64 index, tStatus2& status);
  virtual u32 readField(u32 id, tStatus2& status) = 0;
  virtual u64 readFieldAt(u32 id, u64 index, tStatus2& status);
  virtual void flushRegisterAt(u32 id, u64 index, tStatus2& status, bool force);
  virtual void refreshRegister(u32 id, tStatus2& status) = 0;
  virtual void refreshRegisterAt(u32 id, u64 index, tStatus2& status);
  /// Takes the identifier as the tool sent it, and answers the number of fields.
  virtual u32 getFieldLayout(u32 id, tFieldKinds kinds, tFieldMasks masks, tStatus2& status);
  virtual bool isWritable(u32 id, tStatus2& status) = 0;
  virtual bool isReadable(u32 id, tStatus2& status) = 0;
  /// From the tools' identifier to the map's own.
  virtual u32 translateFieldId(u32 id, tStatus2& status) = 0;

  virtual const char* getCurrentVersion() const = 0;
  virtual const char* getOldestCompatibleVersion() const = 0;
  virtual const char* getName() const = 0;
};

}  // namespace nQelPellam100
